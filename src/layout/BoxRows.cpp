/*
 * Turns lines of CP932 text into the rows a multi-line box shows. boxFormat takes font, width and
 * wrapping from the window's control table. boxRows decodes each line, lets paragraphRows break
 * it, then maps the row ends back to byte positions.
 */
#include "layout/BoxRows.h"

#include "layout/Fonts.h"
#include "layout/WindowLayout.h"
#include "letter/TextCodec.h"

#include <QTextLayout>
#include <QTextOption>

namespace mirelo {

BoxFormat boxFormat(Field f)
{
    const ControlSpec &box = controlOf(f);
    Q_ASSERT(box.kind == ControlKind::Box);
    // The 577-pixel letter body leaves 577 - 2 - 8 = 567 pixels for text.
    return {windowFont(box.fontPixels), qreal(box.geometry.width() - 2 * kBoxFrame - 2 * kBoxTextMargin),
            f != Field::ClinicAddress};
}

QList<RowSpan> paragraphRows(const QString &paragraph, const BoxFormat &format)
{
    // Gives a blank line a row of its own, so boxRows keeps it as an empty entry.
    if (paragraph.isEmpty())
        return {RowSpan{}};
    QTextOption option;
    option.setWrapMode(format.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextLayout layout(paragraph, format.font);
    layout.setTextOption(option);
    const qreal width = format.width > 0 ? format.width : 1;
    QList<RowSpan> rows;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        int length = line.textLength();
        if (length > 0 && paragraph[line.textStart() + length - 1] == QChar::LineSeparator)
            --length;
        rows.append({line.textStart(), length});
    }
    layout.endLayout();
    return rows;
}

QList<QByteArray> boxRows(const QList<QByteArray> &lines, const BoxFormat &format)
{
    QList<QByteArray> rows;
    rows.reserve(lines.size());
    for (const QByteArray &line : lines) {
        QList<qsizetype> offsets;
        const QString text = codec::decodeWithOffsets(line, offsets);
        for (const RowSpan &r : paragraphRows(text, format)) {
            // The index may equal the text's length, so offsets needs one entry past the last
            // unit. With offsets 0, 2, 4, 6, a row at 1 of length 2 takes bytes 2 to 5.
            const qsizetype from = offsets[r.start];
            rows.append(line.mid(from, offsets[r.start + r.length] - from));
        }
    }
    return rows;
}

} // namespace mirelo
