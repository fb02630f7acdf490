#pragma once
// The host of the real program: modal message boxes and questions captioned
// with the program's name, the open dialog for saved letters, closing the main
// window and the local date.

#include "app/Host.h"

#include <QPointer>
#include <QWidget>

namespace mirelo {

class WindowHost : public Host {
public:
    // `window` is the main window: parent of the dialogs once it is shown, and
    // the window that closeMainWindow() closes.
    explicit WindowHost(QWidget *window = nullptr) : m_window(window) {}

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    int ask(const Question &question) override;
    std::optional<QString> chooseSavedLetter(const OpenDialogSetup &setup) override;
    ReferralChoice askReferral(const ReferralForm &form) override;
    HistoryChoice askHistory(const HistoryRequest &request) override;
    void closeMainWindow() override;

    static QString caption(); // the program's name

private:
    // Dialogs shown while the main window is still hidden (during start-up)
    // stand on their own rather than on an invisible parent.
    QWidget *dialogParent() const;

    QPointer<QWidget> m_window;
};

} // namespace mirelo
