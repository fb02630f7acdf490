#pragma once
// What both programs' --help and --version share: the language they answer
// in and where the settings file is looked for.

#include <QLocale>
#include <QString>

namespace mirelo {

// Whether the help is written in Japanese: the first language of the user's
// interface in `locale` (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is Japanese.
// Otherwise it is English.
bool helpInJapanese(const QLocale &locale = QLocale::system());

// The settings file's paths in lookup order, after a line that says that
// `checkCommand` tells which one is read and what is wrong in it.
QString settingsPlacesHelp(const QString &checkCommand, bool japanese);

} // namespace mirelo
