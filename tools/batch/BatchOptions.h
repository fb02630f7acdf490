#pragma once
// The command line of mirelo-batch.

#include "LetterFields.h"
#include "WindowState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo::batch {

struct Tick {
    Field list;
    int index;
};

struct Options {
    std::optional<Date> today;
    enum class Source { None, Import, Number, Open } source = Source::None;
    QString sourceValue;
    QList<Tick> ticks;
    bool json = false;
    std::optional<QString> letterOut;
    std::optional<QString> pdf;
    bool withoutLetterText = false;
    bool save = false;
};

struct ParseResult {
    std::optional<Options> options;
    QString error; // the usage error when options is empty
};

ParseResult parseOptions(const QStringList &arguments); // without the program name

QString usageText();

} // namespace mirelo::batch
