#include "PrintCommands.h"

#include "AtomicFile.h"
#include "PageDrawing.h"
#include "PageFilling.h"
#include "PageSetup.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace mirelo {

LetterPage createPrintPage(const LetterFields &fields, PrintKind kind)
{
    LetterPage page;

    if (kind == PrintKind::All) {
        for (const char *rule : page::LetterTextRules)
            page.switchOff(rule);
    } else {
        page.empty(page::LetterTextBox);
        page.switchOff(page::LetterTextBox);
    }
    // Any entry counts, ticked or not: with prescriptions the area is not for handwriting.
    if (fields.entryCount(Field::Prescriptions) > 0) {
        for (const char *rule : page::PrescriptionRules)
            page.switchOff(rule);
    }
    if (kind == PrintKind::All)
        page.setLines(page::LetterTextBox, fields.lines(Field::LetterBody));
    return page;
}

bool generatePage(LetterPage &page, LetterContext &ctx, QPagedPaintDevice &device)
{
    // The filling comes first, so its message boxes are not shown while a
    // painter holds the device.
    fillPage(page, ctx.fields, ctx.host);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    drawPage(painter, page);
    return painter.end();
}

std::optional<QByteArray> generatePagePdf(LetterPage &page, LetterContext &ctx, const QPageLayout &layout,
                                          int resolution)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(layout);
        if (resolution > 0)
            writer.setResolution(resolution);
        writer.setTitle(QString());
        writer.setCreator(QString());
        if (!generatePage(page, ctx, writer))
            return std::nullopt;
    }
    return pdf.data();
}

bool writePagePdf(LetterContext &ctx, PrintKind kind, const QString &path)
{
    if (!qGuiApp) {
        qWarning("writePagePdf: the page font needs a QGuiApplication");
        return false;
    }
    LetterPage page = createPrintPage(ctx.fields, kind);
    // The PDF is made in memory and written whole, so a full disk or a size
    // limit never leaves a cut file that looks like a page.
    const std::optional<QByteArray> pdf = generatePagePdf(page, ctx, letterPageLayout());
    return pdf && writeFileAtomically(path, *pdf);
}

} // namespace mirelo
