#pragma once
// The command line of mirelo-batch.

#include "letter/Field.h"
#include <QDate>
#include "letter/Result.h"
#include "letter/RunContext.h"

#include <QList>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo::batch {

struct Tick {
    Field list;
    int index;
};

struct Options {
    std::optional<QDate> today;
    enum class Source {
        None,
        Import,
        Number,
        Open
    } source = Source::None;
    QString sourceValue;
    QList<Tick> ticks;
    bool json = false;
    std::optional<QString> letterOut;
    std::optional<QString> pdf;
    std::optional<QString> print; // the queue; empty: the default queue
    bool withoutLetterText = false;
    // The electronic referral: --fhir FILE, and what the letter lacks for it.
    std::optional<QString> fhir;
    std::optional<QString> insurance;
    std::optional<QString> kana;
    std::optional<QString> destinationCode;
    bool save = false;
    // The referral ledger: --reply FILE --reply-date DATE [--reply-note TEXT],
    // then --ledger [--month YYYY-MM] [--patient N].
    std::optional<QString> reply;
    QDate replyDate;
    std::optional<QString> replyNote;
    bool ledger = false;
    std::optional<QDate> month;
    // The patient's earlier letters: --reuse FILE right after the SOURCE,
    // --letters (of --patient N, or of the SOURCE's patient) after --save.
    std::optional<QString> reuse;
    bool letters = false;
    std::optional<QString> patient;
    bool help = false;    // --help: the help text on standard output, nothing else done
    bool version = false; // --version: the version on standard output, nothing else done
    bool check = false;   // --check: the set-up report on standard output, nothing else done
};

// The options of `arguments` (without the program name), or the usage error.
Result<Options> parseOptions(const QStringList &arguments);

// The usage, in Japanese when `japanese`, else in English (helpInJapanese()).
QString usageText(bool japanese);

// What --help shows: the usage, where the settings file is looked for (as
// absolute paths, in order) and the exit status.
QString helpText(bool japanese);

// What --version shows: the program's version and where the settings file is
// looked for.
QString versionText(bool japanese);

} // namespace mirelo::batch
