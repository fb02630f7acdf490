/*
 * Builds the two pieces of help text that depend on the user's system: the choice of language, and
 * the list of paths where the settings file is looked for.
 */
#include "startup/CommandLineHelp.h"

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QStringList>

namespace mirelo {

bool helpInJapanese(const QLocale &locale)
{
    // The list is in order of preference, so "ja-JP" before "en" gives Japanese. An empty list
    // gives English.
    const QStringList languages = locale.uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
}

QString settingsPlacesHelp(const QString &checkCommand, bool japanese)
{
    const QString places = SettingsPlaces::standard().candidates().join(QStringLiteral("\n  "));
    if (japanese)
        return QStringLiteral(
                   "設定ファイル: 次のうち最初にある %1（どれを読み、どこが違うかは %2 が示します）:\n  %3\n")
            .arg(settingsFileName(), checkCommand, places);
    return QStringLiteral("Settings: the first %1 of these (%2 tells which, and what is wrong in it):\n  %3\n")
        .arg(settingsFileName(), checkCommand, places);
}

} // namespace mirelo
