#pragma once
// What happens when the main window is created, before it is shown: the
// letter the window opens with. Shared by the window program and mirelo-batch.

#include "letter/Letter.h"
#include "letter/Result.h"
#include "letter/TextFile.h"
#include "letter/RunContext.h"
#include "settings/Phrases.h"
#include "settings/SettingsFile.h"

#include <QStringList>

#include <optional>

namespace mirelo {

struct StartUp {
    Clinic clinic; // the settings as start-up read them
    // What is wrong in the settings file itself (settingsProblemsMessage()),
    // told before the window opens; empty when nothing is.
    QString settingsProblems;
    // The letter text's phrases (定型文), and where the physician's own are added.
    Phrases phrases;
    QString ownPhrasesPath;
    RunContext state; // today, the work folder, the command-line file
    Letter letter;    // the letter the window opens with
    // The export given as the first argument could not be read: its
    // message, noExportMessage(), comes before the window, with why as its
    // cause; the letter is then the clinic's new letter.
    std::optional<Failure> exportFailure;
    // The error that ended the import of that export; the letter holds what
    // was read before it.
    std::optional<QString> importError;
    // The export's lines the settings name for the electronic referral.
    ExtraExportTexts extras;
};

// The new letter of `clinic` dated `today`, with the export named by the
// first of `arguments` (the command-line arguments without the program name)
// imported into it; further arguments are ignored.
StartUp startUp(const Clinic &clinic, const QDate &today, const QStringList &arguments);

// The program's start-up, made before its window: startUp() on the clinic of
// the settings file start-up found (loadSettingsFile()), with that file's
// problems and the phrases beside it and in the user's folder.
StartUp startUp(const SettingsFile &settings, const QDate &today, const QStringList &arguments);

} // namespace mirelo
