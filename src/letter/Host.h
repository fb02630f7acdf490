#pragma once
// What the letter logic needs from the world outside the letter: message boxes,
// the error box, the saved-letter file dialog, closing the main window and
// today's date. The window implements it with real dialogs; tests and the batch
// tool with RecordingHost.

#include "LetterFields.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace mirelo {

struct Date {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    friend bool operator==(const Date &, const Date &) = default;
};

// What the open dialog starts with.
struct OpenDialogSetup {
    QString folder;        // the folder it starts in
    QString defaultSuffix; // added to a typed name that has none, without its dot
    QString fileName;      // initial text of the file-name box; "*" limits the list
};

class Host {
public:
    virtual ~Host() = default;
    virtual void showMessage(const QString &text) = 0; // modal, one OK button
    virtual void showError(const QString &text) = 0;   // the error box
    // The full path of the chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseSavedLetter(const OpenDialogSetup &setup) = 0;
    virtual void closeMainWindow() = 0;
    virtual Date today() const = 0; // the local date
};

// State the main window holds beside the letter, set at start-up.
struct WindowState {
    Date today;
    QByteArray workFolder;   // CP932; used as a direct prefix of paths
    QString commandLineFile; // the first command-line argument, or empty
};

struct LetterContext {
    LetterFields &fields;
    Host &host;
    WindowState &state;
};

// Runs one command; an error that escapes it is shown in the error box and
// the program goes on. No exception leaves this function.
void runCommand(Host &host, const std::function<void()> &command);

} // namespace mirelo
