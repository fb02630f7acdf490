#pragma once
// The clinic's set-up, checked: the settings file start-up reads, every key
// the program knows, the folders they name, and every problem in them.
// `mirelo --check` and `mirelo-batch --check` print the report; the window
// tells the problems of the file itself at start-up.

#include "settings/SettingsFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirelo {

// What is wrong in the settings themselves, with no look at a folder: the
// reading's problems, a qmxpath= that does not end with a separator, a
// malformed kikancode=, a byouincode= line that is malformed or names no
// byouin= hospital, densipath= without kikancode=.
QStringList settingsProblems(const SettingsFile &file);

// The message the window shows before it opens when settingsProblems() finds
// any, one problem a line; empty when it finds none.
QString settingsProblemsMessage(const SettingsFile &file);

struct SetupReport {
    QStringList lines;    // which file is read, the folders, every key's value
    QStringList problems; // every problem found
    bool ok() const { return problems.isEmpty(); }
    // The lines, then the problems, or a line saying there is nothing to fix.
    QString text() const;
};

// The report on `file`, read from `places` as start-up reads it: its
// problems, and the work folder, the save folder and densipath= looked at
// on disk (each must exist or be makeable, and be writable); the phrase
// files, each phrase the letter cannot hold or that is longer than the
// letter text's room on the page (measured while a GUI application runs).
SetupReport checkSetup(const SettingsFile &file, const SettingsPlaces &places);

// What `--check` does: the report on the settings start-up would read, on
// standard output; gives the exit status, 0 when nothing is to be fixed and
// 1 when something is.
// The program's arguments make the GUI application it measures the
// phrases with.
int runSetupCheck(int &argc, char **argv);

} // namespace mirelo
