#include "PrintCommands.h"

#include "PageDrawing.h"
#include "PageFilling.h"
#include "PageSetup.h"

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

bool writePagePdf(LetterContext &ctx, PrintKind kind, const QString &path)
{
    if (!qGuiApp) {
        qWarning("writePagePdf: the page font needs a QGuiApplication");
        return false;
    }
    LetterPage page = createPrintPage(ctx.fields, kind);
    QPdfWriter writer(path);
    writer.setPageLayout(letterPageLayout());
    writer.setTitle(QString());
    writer.setCreator(QString());
    return generatePage(page, ctx, writer);
}

} // namespace mirelo
