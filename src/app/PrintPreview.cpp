#include "PrintPreview.h"

#include "PageSetup.h"
#include "PrintCommands.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace mirelo {
namespace {

// Qt's preview closes itself after a print; the letter's preview stays open,
// so that the letter can be printed again from it, until the user closes it.
class LetterPreviewDialog : public QPrintPreviewDialog {
public:
    using QPrintPreviewDialog::QPrintPreviewDialog;

    void done(int result) override
    {
        if (result == QDialog::Accepted)
            return; // a print has gone out; stay open
        QPrintPreviewDialog::done(result);
    }
};

} // namespace

void runPrintPreview(LetterContext &ctx, PrintKind kind, QWidget *parent)
{
    // The page, the printer and the dialog live exactly as long as the
    // preview is open; the dialog goes first, since it uses the other two.
    std::unique_ptr<TForm2> form = createPrintPage(ctx, kind);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyPageSettings(*printer);

    QPointer<LetterPreviewDialog> dialog = new LetterPreviewDialog(printer.get(), parent);
    dialog->setWindowTitle(QString());
    // Every generation, for the preview and for each print, fills the page from
    // the letter as it stands then.
    TForm2 *page = form.get();
    // No exception may leave the preview's signal: one is shown in the error box.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [&ctx, page](QPrinter *target) {
        runCommand(ctx.host, [&] { generatePage(*page, ctx, *target); });
    });

    // Not modal: the main window stays usable, and another print command can
    // open its own preview while this one waits.
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Where no window manager maximizes it, the preview still fills the screen.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog->setGeometry(screen->availableGeometry());
    dialog->showMaximized();
    if (dialog && dialog->isVisible())
        loop.exec();
    delete dialog.data(); // already gone when its parent window took it along
}

} // namespace mirelo
