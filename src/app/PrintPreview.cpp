#include "PrintPreview.h"

#include "Command.h"
#include "PageSetup.h"

#include <QGuiApplication>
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

void PrintPreview::generate(QPrinter *target)
{
    // No exception may leave the preview's signal: one is shown in the error box.
    runCommand(m_ctx.host, [&] {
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
