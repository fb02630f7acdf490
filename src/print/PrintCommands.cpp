#include "print/PrintCommands.h"

#include "files/AtomicFile.h"
#include "layout/Fonts.h"
#include "letter/FieldCaption.h"
#include "print/PageDrawing.h"
#include "print/PageFilling.h"
#include "print/PageSetup.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace mirelo {
namespace {

// How the message names the field behind an object: the name the window
// shows for that field, as every message that points at a field does.
QString captionOf(const QByteArray &object)
{
    const std::optional<Field> field = fieldShownBy(object);
    if (!field)
        qFatal("print: %s shows no field of the letter", object.constData());
    return fieldCaption(*field);
}

} // namespace

LetterPage createPrintPage(const Letter &letter, PrintKind kind)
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
    if (!letter.prescriptions.isEmpty()) {
        for (const char *rule : page::PrescriptionRules)
            page.switchOff(rule);
    }
    if (kind == PrintKind::All)
        page.setLines(page::LetterTextBox, letter.letterBody);
    return page;
}

QStringList fillPrintPage(LetterPage &page, const Letter &letter)
{
    QStringList messages = fillPage(page, letter);
    if (!pageFontInstalled())
        messages << pageFontMissingMessage();
    return messages;
}

Result<void> printPage(const LetterPage &page, QPagedPaintDevice &device)
{
    // Never a page in a face without the letter's characters.
    QPainter painter;
    if (pageFontInstalled() && painter.begin(&device)) {
        drawPage(painter, page);
        if (painter.end())
            return {};
    }
    return Failure(pageNotDrawnMessage());
}

int pageRowsFor(Field field)
{
    // The design of the page, built once: the window asks at every start.
    static const LetterPage page;
    switch (field) {
    case Field::LetterBody: return lineCapacity(page.object(page::LetterTextBox));
    case Field::Remarks: return lineCapacity(page.object(page::RemarksBox));
    case Field::ClinicAddress: return lineCapacity(page.object(page::ClinicAddressBox));
    default: return 0;
    }
}

Result<void> printsWhole(const Letter &letter, PrintKind kind)
{
    const QStringList lines = notPrintedLines(letter, kind);
    if (lines.isEmpty())
        return {};
    return Failure(
        (QStringList{QStringLiteral("用紙に収まらないため、次の部分は印刷されません。")} + lines).join(u'\n'));
}

QStringList notPrintedLines(const Letter &letter, PrintKind kind)
{
    if (!qGuiApp)
        return {}; // no fonts to measure with
    LetterPage page = createPrintPage(letter, kind);
    // The filling's own messages are fillPrintPage()'s to give.
    (void)fillPage(page, letter);

    // One line per field; the disease boxes and
    // the prescription columns each count as one field.
    struct Loss {
        QString caption;
        int rowsLeftOut = 0;
        int linesCut = 0;
    };
    QList<Loss> losses;
    // Top to bottom, as the physician reads the page.
    QList<Shortfall> shortfalls = pageShortfalls(page);
    std::stable_sort(shortfalls.begin(), shortfalls.end(), [&](const Shortfall &a, const Shortfall &b) {
        return page.object(a.name).top < page.object(b.name).top;
    });
    for (const Shortfall &s : shortfalls) {
        const QString caption = captionOf(s.name);
        auto it = std::find_if(losses.begin(), losses.end(), [&](const Loss &l) { return l.caption == caption; });
        if (it == losses.end())
            it = losses.insert(losses.end(), Loss{caption});
        it->rowsLeftOut += s.rowsLeftOut;
        it->linesCut += s.linesCut;
    }
    QStringList text;
    for (const Loss &l : losses) {
        if (l.rowsLeftOut > 0)
            text.append(QStringLiteral("%1：%2行").arg(l.caption).arg(l.rowsLeftOut));
        if (l.linesCut == 1)
            text.append(QStringLiteral("%1：末尾の一部").arg(l.caption));
        else if (l.linesCut > 1)
            text.append(QStringLiteral("%1：%2行の末尾").arg(l.caption).arg(l.linesCut));
    }
    return text;
}

Result<QByteArray> pagePdf(const LetterPage &page, const QPageLayout &layout, int resolution)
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
        if (const Result<void> printed = printPage(page, writer); !printed)
            return printed.failure();
    }
    return pdf.data();
}

PrintedPage printedPage(const Letter &letter)
{
    Q_ASSERT_X(qGuiApp, "printedPage", "the page font needs a QGuiApplication");
    LetterPage page = createPrintPage(letter, PrintKind::All);
    // The filling's messages are the print commands' to show, not the save's.
    (void)fillPage(page, letter);
    return {pagePdf(page, letterPageLayout()), notPrintedLines(letter, PrintKind::All)};
}

QString pdfNotWrittenMessage(const QString &path)
{
    return QStringLiteral("PDFファイルに書き込めません: %1").arg(path);
}

QString pageNotDrawnMessage()
{
    return QStringLiteral("印刷ページを描画できません");
}

Result<QStringList> writePagePdf(const Letter &letter, PrintKind kind, const QString &path)
{
    Q_ASSERT_X(qGuiApp, "writePagePdf", "the page font needs a QGuiApplication");
    LetterPage page = createPrintPage(letter, kind);
    // The PDF is made in memory and written whole, so a full disk or a size
    // limit never leaves a cut file that looks like a page.
    const QStringList messages = fillPrintPage(page, letter);
    const Result<QByteArray> pdf = pagePdf(page, letterPageLayout());
    if (!pdf || !writeFileAtomically(path, *pdf))
        return Failure(messages + QStringList{pdfNotWrittenMessage(path)});
    return messages;
}

QStringList printMessages(const Result<QStringList> &printed)
{
    return printed ? *printed : printed.messages();
}

} // namespace mirelo
