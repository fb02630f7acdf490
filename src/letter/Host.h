#pragma once
// What the letter logic needs from the world outside the letter: message boxes,
// the error box, the saved-letter file dialog, closing the main window and
// today's date. The window implements it with real dialogs; tests and the batch
// tool with RecordingHost.

#include "Date.h"

#include <QString>
#include <optional>

namespace mirelo {

// What the saved-letter open dialog starts with.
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

} // namespace mirelo
