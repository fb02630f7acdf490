/*
 * Puts the program's messages, questions and choices to the user through dialogs built on the
 * stack and run with exec(), so each call blocks until the user has answered. Every dialog takes
 * its parent from dialogParent() at the moment it opens. Answers go back as plain values: an
 * index, an optional path or a choice object.
 */
#include "app/WindowHost.h"

#include "app/HistoryDialog.h"
#include "app/ReferralDialog.h"
#include "letter/Names.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace mirelo {

QString WindowHost::caption()
{
    return programName();
}

// The QPointer turns null when the window is destroyed, so a late dialog gets no parent instead of
// a dangling one.
QWidget *WindowHost::dialogParent() const
{
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

void WindowHost::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void WindowHost::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

int WindowHost::ask(const Question &question)
{
    Q_ASSERT_X(question.wayBack >= 0 && question.wayBack < question.answers.size() && question.safeDefault >= 0
                   && question.safeDefault < question.answers.size(),
               "WindowHost::ask", "the default and the way back are answers of the question");
    QMessageBox box(QMessageBox::Question, caption(), question.text, QMessageBox::NoButton, dialogParent());
    // Kept in the order of question.answers, so an index here is the answer's index wherever the
    // platform's style places the button.
    QList<QPushButton *> buttons;
    for (const QString &answer : question.answers)
        buttons.append(box.addButton(answer, QMessageBox::ActionRole));
    box.setDefaultButton(buttons.value(question.safeDefault));
    box.setEscapeButton(buttons.value(question.wayBack));
    box.exec();
    // Escape counts as a click on the wayBack button: with three answers and wayBack 2 it gives 2.
    // A clicked button not in the list gives -1, which also becomes wayBack.
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen >= 0 ? int(chosen) : question.wayBack;
}

std::optional<QString> WindowHost::chooseSavedLetter(const OpenDialogSetup &setup)
{
    // Qt's own dialog everywhere: with it, a file-name pattern such as
    // "123-*.mrl" limits the list as the name filter does.
    QFileDialog dialog(dialogParent());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(setup.folder);
    dialog.setDefaultSuffix(setup.defaultSuffix);
    if (setup.fileName.contains(u'*'))
        dialog.setNameFilter(setup.fileName);
    dialog.selectFile(setup.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

HistoryChoice WindowHost::askHistory(const HistoryRequest &request)
{
    HistoryDialog dialog(request, dialogParent());
    // The result of exec() is dropped, so the caller learns of a dismissed dialog only through
    // choice().
    dialog.exec();
    return dialog.choice();
}

ReferralChoice WindowHost::askReferral(const ReferralForm &form)
{
    ReferralDialog dialog(form, dialogParent());
    dialog.exec();
    return dialog.choice();
}

void WindowHost::closeMainWindow()
{
    // close() only asks: the window's close event may refuse, and the window then stays open.
    if (m_window)
        m_window->close();
}

} // namespace mirelo
