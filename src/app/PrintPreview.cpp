#include "app/PrintPreview.h"

#include "letter/AtomicFile.h"
#include "letter/Command.h"
#include "print/PageSetup.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPrinter>
#include <QScreen>

namespace mirelo {
namespace {
constexpr int PrinterDpi = 1200;
}

PrintPreview::PrintPreview(const LetterContext &ctx, PrintKind kind, QWidget *parent)
    : QPrintPreviewDialog(parent),
      m_ctx(ctx),
      m_page(createPrintPage(ctx.fields, kind))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // The printer's resolution, not the screen's, so that nothing on the
    // sheet is placed on a 96-dpi grid.
    printer()->setResolution(PrinterDpi);
    applyPageSettings(*printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PrintPreview::generate);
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

} // namespace

void PrintPreview::generate(QPrinter *target)
{
    // No exception may leave the preview's signal: one is shown in the error box.
    runCommand(m_ctx.host, [&] {
        // The printer's own PDF output checks no write; the page is made in
        // memory and written whole instead, and a failure is reported.
        if (printsToPdfFile(*target)) {
            const QString file = target->outputFileName();
            const std::optional<QByteArray> pdf =
                generatePagePdf(m_page, m_ctx, target->pageLayout(), target->resolution());
            if (!pdf || !writeFileAtomically(file, *pdf))
                m_ctx.host.showError(pdfNotWrittenMessage(file));
            return;
        }
        if (!generatePage(m_page, m_ctx, *target))
            m_ctx.host.showError(QStringLiteral("印刷ページを描画できません"));
    });
}

PrintPreview *openPrintPreview(const LetterContext &ctx, PrintKind kind, QWidget *parent)
{
    auto *preview = new PrintPreview(ctx, kind, parent);
    // Where no window manager maximizes it, the preview still fills the screen.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        preview->setGeometry(screen->availableGeometry());
    preview->showMaximized();
    return preview;
}

} // namespace mirelo
