/*
 * Stores messages and errors in lists, both kinds also in `shown` in call order, before onShown
 * runs, and answers the open dialog from dialogAnswer.
 */
#include "RecordingHost.h"

namespace mirelo {

void RecordingHost::showMessage(const QString &text)
{
    messages.append(text);
    shown.append(text);
    if (onShown)
        onShown(text);
}

void RecordingHost::showError(const QString &text)
{
    errors.append(text);
    shown.append(text);
    if (onShown)
        onShown(text);
}

std::optional<QString> RecordingHost::chooseSavedLetter(const OpenDialogSetup &setup)
{
    lastDialog = setup;
    return dialogAnswer;
}

} // namespace mirelo
