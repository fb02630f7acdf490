/*
 * Puts together what the window opens with: the overload for a Clinic makes the new letter and
 * imports the export into it, and the one for a SettingsFile calls it and adds the settings'
 * problems and the phrases.
 */
#include "startup/StartUp.h"

#include "import/Import.h"
#include "startup/SetupCheck.h"

namespace mirelo {

StartUp startUp(const Clinic &clinic, const QDate &today, const QStringList &arguments)
{
    StartUp s;
    s.clinic = clinic;
    s.state.today = today;
    s.state.workFolder = clinic.workFolder;
    s.letter = newLetter(clinic, today);
    // value(0) gives an empty string when there are no arguments, so the new letter stays as it
    // is.
    const QString first = arguments.value(0);
    if (first.isEmpty())
        return s;
    s.state.commandLineFile = first;
    const Result<ImportedExport> imported = importExportFile(first, s.letter, today, true, clinic.extraLines);
    if (!imported) {
        // s.letter is untouched here, so the window still has the new letter.
        s.exportFailure = imported.failure();
        return s;
    }
    s.letter = imported->read.letter;
    s.importError = imported->read.error;
    s.extras = imported->extras;
    return s;
}

StartUp startUp(const SettingsFile &settings, const QDate &today, const QStringList &arguments)
{
    StartUp s = startUp(settings.clinic, today, arguments);
    s.settingsProblems = settingsProblemsMessage(settings);
    const SettingsPlaces places = SettingsPlaces::standard();
    s.phrases = loadPhrases(settings, places);
    s.ownPhrasesPath = ownPhrasesPath(places);
    return s;
}

} // namespace mirelo
