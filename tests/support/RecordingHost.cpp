/*
 * Stands in for the user in window tests: each call is stored where the test can look at it, and a
 * reply comes from what the test set beforehand. No call waits for input.
 */
#include "support/RecordingHost.h"

namespace mirelo {

void RecordingHost::showMessage(const QString &text)
{
    messages.append(text);
    shown.append(text);
    // Called last, so the callback already finds the text in the lists.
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

int RecordingHost::ask(const Question &question)
{
    questions.append(question);
    if (answers.isEmpty())
        return question.wayBack;
    // An answer is used up by the question it serves, so the script must follow the order of
    // asking.
    const QString answer = answers.takeFirst();
    const qsizetype index = question.answers.indexOf(answer);
    // A script that names no answer of the question is a mistake in the test.
    Q_ASSERT_X(index >= 0, "RecordingHost::ask", qPrintable(answer));
    // Reached with -1 only where Qt's assertions are compiled out.
    return index >= 0 ? int(index) : question.wayBack;
}

std::optional<QString> RecordingHost::chooseSavedLetter(const OpenDialogSetup &setup)
{
    lastDialog = setup;
    return dialogAnswer;
}

HistoryChoice RecordingHost::askHistory(const HistoryRequest &request)
{
    lastHistory = request;
    return historyAnswer;
}

ReferralChoice RecordingHost::askReferral(const ReferralForm &form)
{
    referralForms.append(form);
    if (referralAnswer)
        return referralAnswer(form);
    return {ReferralChoice::Kind::Cancel, form.values};
}

} // namespace mirelo
