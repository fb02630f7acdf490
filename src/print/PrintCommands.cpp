#include "PrintCommands.h"

#include "PageDrawing.h"
#include "PageFilling.h"
#include "PageSetup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace mirelo {

std::unique_ptr<TForm2> createPrintPage(LetterContext &ctx, PrintKind kind)
{
    auto form = std::make_unique<TForm2>();
    Form2 = form.get();
    LetterPage &page = form->QuickRep1;

    if (kind == PrintKind::All) {
        for (const char *rule : page::LetterTextRules)
            page.switchOff(rule);
    } else {
        page.empty(page::LetterTextBox);
        page.switchOff(page::LetterTextBox);
    }
    // Any entry counts, ticked or not: with prescriptions the area is not for handwriting.
    if (ctx.fields.entryCount(Field::Prescriptions) > 0) {
        for (const char *rule : page::PrescriptionRules)
            page.switchOff(rule);
    }
    if (kind == PrintKind::All)
        page.setLines(page::LetterTextBox, ctx.fields.lines(Field::LetterBody));
    return form;
}

bool generatePage(TForm2 &form, LetterContext &ctx, QPagedPaintDevice &device)
{
    // The filling comes first, so its message boxes are not shown while a
    // painter holds the device.
    QuickRep1NeedData(form.QuickRep1, ctx.fields, ctx.host);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    drawPage(painter, form.QuickRep1);
    return painter.end();
}

bool writePagePdf(LetterContext &ctx, PrintKind kind, const QString &path)
{
    if (!qGuiApp) {
        qWarning("writePagePdf: the page font needs a QGuiApplication");
        return false;
    }
    std::unique_ptr<TForm2> form = createPrintPage(ctx, kind);
    QPdfWriter writer(path);
    writer.setPageLayout(letterPageLayout());
    writer.setTitle(QString());
    writer.setCreator(QString());
    return generatePage(*form, ctx, writer);
}

} // namespace mirelo
