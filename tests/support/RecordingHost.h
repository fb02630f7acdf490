#pragma once
// A Host without a display for the window tests: it records what would have
// been shown and answers questions and the file dialog from scripted values.

#include "app/Host.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace mirelo {

class RecordingHost : public Host {
public:
    explicit RecordingHost(QDate today) : m_today(today) {}

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    int ask(const Question &question) override;
    std::optional<QString> chooseSavedLetter(const OpenDialogSetup &setup) override;
    ReferralChoice askReferral(const ReferralForm &form) override;
    HistoryChoice askHistory(const HistoryRequest &request) override;
    void closeMainWindow() override { closed = true; }
    QDate today() const { return m_today; } // the date the window starts on
    void setToday(QDate d) { m_today = d; }

    QStringList messages;      // message boxes, in order
    QStringList errors;        // error boxes, in order
    QStringList shown;         // both, in the order shown
    QList<Question> questions; // questions, in the order asked
    // The answers to give, by caption, one per question in order; a question
    // with no scripted answer left gets its way back.
    QStringList answers;
    std::optional<QString> dialogAnswer; // what the file dialog gives; nothing = cancelled
    std::optional<OpenDialogSetup> lastDialog;
    // The electronic referral's dialog: the forms it was shown, and what it
    // gives for each (none: キャンセル with the boxes as they started).
    QList<ReferralForm> referralForms;
    std::function<ReferralChoice(const ReferralForm &)> referralAnswer;
    // The dialog 履歴: what it was shown, and what it gives.
    std::optional<HistoryRequest> lastHistory;
    HistoryChoice historyAnswer;
    bool closed = false;
    // Called for every message or error as it is shown.
    std::function<void(const QString &)> onShown;

private:
    QDate m_today;
};

} // namespace mirelo
