#pragma once
// The dialogs of the main window and today's date: message boxes, the error
// box, a question with a few answers, the saved-letter file dialog, the
// electronic referral's dialog, the dialog 履歴, closing the main window. The window's own host shows real dialogs; the window
// tests answer them from a script.

#include "app/HistoryChoice.h"
#include "ereferral/ReferralForm.h"
#include "saved/SaveCommands.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

// A question put to the physician before something that cannot be undone.
struct Question {
    QString text;
    QStringList answers; // the buttons, in the order shown
    int safeDefault = 0; // the answer Enter gives: the one that loses nothing
    int wayBack = 0;     // the answer that changes nothing: Escape and the close box give it
};

class Host {
public:
    virtual ~Host() = default;
    virtual void showMessage(const QString &text) = 0; // modal, one OK button
    virtual void showError(const QString &text) = 0;   // the error box
    // Modal; gives the index into question.answers of the answer chosen.
    virtual int ask(const Question &question) = 0;
    // The full path of the chosen file, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseSavedLetter(const OpenDialogSetup &setup) = 0;
    // The dialog 電子紹介状 (modal): what the physician chose and typed.
    virtual ReferralChoice askReferral(const ReferralForm &form) = 0;
    // The dialog 履歴 (modal): the letter chosen in it and what to do with it.
    virtual HistoryChoice askHistory(const HistoryRequest &request) = 0;
    virtual void closeMainWindow() = 0;
};

} // namespace mirelo
