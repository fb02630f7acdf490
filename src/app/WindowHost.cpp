#include "WindowHost.h"

#include "Names.h"

#include <QDate>
#include <QFileDialog>
#include <QMessageBox>

namespace mirelo {

QString WindowHost::caption()
{
    return programName();
}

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

std::optional<QString> WindowHost::chooseSavedLetter(const OpenDialogSetup &setup)
{
    // Qt's own dialog everywhere: with it, a file-name pattern such as
    // "123*.mrl" limits the list as the name filter does.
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

void WindowHost::closeMainWindow()
{
    if (m_window)
        m_window->close();
}

Date WindowHost::today() const
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

} // namespace mirelo
