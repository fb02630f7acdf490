#include "app/PrintPreview.h"

#include "files/AtomicFile.h"
#include "print/PageSetup.h"
#include "print/PrinterSetup.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace mirelo {

PrintPreview::PrintPreview(const Letter &letter, LetterSource source, Host &host, PrintKind kind, QWidget *parent)
    : QPrintPreviewDialog(parent),
      m_source(std::move(source)),
      m_host(host),
      m_page(createPrintPage(letter, kind))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // The printer's resolution, not the screen's, so that nothing on the
    // sheet is placed on a 96-dpi grid.
    printer()->setResolution(kPrinterDpi);
    applyPageSettings(*printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PrintPreview::generate);
    setUpKeys();
    nameControls();
}

void PrintPreview::nameControls()
{
    // Qt's preview leaves its zoom box, its page number and the page view
    // without a name; its tool buttons are named by their actions.
    if (auto *zoom = findChild<QComboBox *>()) {
        zoom->setAccessibleName(QStringLiteral("拡大率"));
        if (QLineEdit *edit = zoom->lineEdit())
            edit->setAccessibleName(zoom->accessibleName());
    }
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->accessibleName().isEmpty())
            edit->setAccessibleName(QStringLiteral("ページ"));
    }
    if (auto *view = findChild<QPrintPreviewWidget *>()) {
        view->setAccessibleName(QStringLiteral("印刷プレビュー"));
        // Its view and the view's viewport, which take the keys that scroll.
        for (QWidget *inner : view->findChildren<QWidget *>())
            inner->setAccessibleName(view->accessibleName());
    }
}

void PrintPreview::setUpKeys()
{
    // Qt's preview ends its tool bar with page set-up and print; its tool
    // buttons take no focus of their own.
    auto *bar = findChild<QToolBar *>();
    const QList<QAction *> actions = bar ? bar->actions() : QList<QAction *>();
    if (actions.size() < 2)
        return;
    QAction *print = actions.last();
    print->setShortcut(QKeySequence::Print);
    print->setToolTip(
        QStringLiteral("%1 (%2)").arg(print->text(), print->shortcut().toString(QKeySequence::NativeText)));
    for (QAction *action : {actions.at(actions.size() - 2), print}) {
        if (QWidget *button = bar->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
}

void PrintPreview::done(int result)
{
    if (result == QDialog::Accepted)
        return;
    QPrintPreviewDialog::done(result);
}

namespace {

// A print to a PDF file from the printer dialog, not the preview's own
// rendering (which paints through a picture engine).
bool printsToPdfFile(QPrinter &target)
{
    return target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty() && target.paintEngine()
           && target.paintEngine()->type() == QPaintEngine::Pdf;
}

// A print to a printer queue, not the preview's own rendering (a picture engine).
bool printsToQueue(QPrinter &target)
{
    return target.outputFormat() == QPrinter::NativeFormat && target.paintEngine()
           && target.paintEngine()->type() != QPaintEngine::Picture;
}

} // namespace

void PrintPreview::generate(QPrinter *target)
{
    const Result<Letter> shown = m_source();
    if (!shown) {
        showLater(shown.messages(), true);
        return;
    }
    const Letter &letter = *shown;
    // The printer's own PDF output checks no write; the page is made in
    // memory and written whole instead, and a failure is reported.
    if (printsToPdfFile(*target)) {
        const QString file = target->outputFileName();
        showLater(fillPrintPage(m_page, letter), false);
        const Result<QByteArray> pdf = pagePdf(m_page, target->pageLayout(), target->resolution());
        if (!pdf || !writeFileAtomically(file, *pdf))
            showLater({pdfNotWrittenMessage(file)}, true);
        return;
    }
    // The print set-up may have given the printer the queue's default paper.
    if (printsToQueue(*target)) {
        if (const Result<void> prepared = preparePrinter(*target, letter); !prepared) {
            showLater(prepared.messages(), true);
            return;
        }
    }
    showLater(fillPrintPage(m_page, letter), false);
    if (const Result<void> printed = printPage(m_page, *target); !printed)
        showLater(printed.messages(), true);
}

void PrintPreview::showLater(const QStringList &messages, bool asErrors)
{
    // Never from inside the paint request: a message box runs an event loop
    // of its own, which would paint the preview again meanwhile.
    for (const QString &message : messages) {
        QMetaObject::invokeMethod(
            this,
            [this, message, asErrors] {
                if (asErrors)
                    m_host.showError(message);
                else
                    m_host.showMessage(message);
            },
            Qt::QueuedConnection);
    }
}

PrintPreview *openPrintPreview(const Letter &letter, LetterSource source, Host &host, PrintKind kind, QWidget *parent)
{
    auto *preview = new PrintPreview(letter, std::move(source), host, kind, parent);
    // Where no window manager maximizes it, the preview still fills the screen.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        preview->setGeometry(screen->availableGeometry());
    preview->showMaximized();
    return preview;
}

} // namespace mirelo
