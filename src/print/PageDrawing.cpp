#include "print/PageDrawing.h"
#include "print/PageSetup.h"

#include "layout/Fonts.h"
#include "letter/TextCodec.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QtEndian>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace mirelo {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// A text box line may end this far below the box's bottom edge and still be drawn.
constexpr double kLineTolerance = 0.1;
// Rounding slack for comparisons in millimetres.
constexpr double kSlack = 1e-6;
// Dotted lines: dots of 0.3 mm every 0.9 mm, on every device alike.
constexpr double kDotMm = 0.3;
constexpr double kDotGapMm = 0.6;
// How far a text may be condensed to fit its room. A label or box line
// narrower than half its width is cut; a letter-text row is wrapped instead
// when it would need more than 80%.
constexpr double kNarrowestLabel = 0.5;
constexpr double kNarrowestLetterText = 0.8;

// Millimetres on the sheet to the painter's device units.
struct Sheet {
    double dpiX;
    double dpiY;
    double x(double mm) const { return mm * dpiX / kMmPerInch; }
    double y(double mm) const { return mm * dpiY / kMmPerInch; }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(x(left), y(top), x(width), y(height));
    }
};

QFont deviceFont(double pt, QPaintDevice *device)
{
    return QFont(pageFont(pt), device);
}

// Where the baseline lies in a line's cell, as a fraction of the cell from its
// top. The cell is the font's em box, as high as the point size: the OS/2
// table gives its ascender and descender (0.88 and 0.12 em for IPAPMincho,
// whose own ascent and descent add up to more than the em). A font without
// that table falls back on its ascent and descent.
double baselineInCell(const QFont &font, const QFontMetricsF &fm)
{
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    if (os2.size() >= 72) {
        const double ascender = qFromBigEndian<qint16>(os2.constData() + 68);
        const double descender = qFromBigEndian<qint16>(os2.constData() + 70);
        if (ascender > 0 && ascender - descender > 0)
            return ascender / (ascender - descender);
    }
    const double cell = fm.ascent() + fm.descent();
    return cell > 0 ? fm.ascent() / cell : 1.0;
}

// A line of text as the page draws it: condensed horizontally by `scale`
// (same height, narrower glyphs) to fit its room, and cut when even the
// narrowest allowed glyphs do not fit.
struct FittedLine {
    QString text;
    double scale = 1.0;
    bool cut = false;
    double width = 0; // as drawn, in device units
};

// Draws lines of text in one font, each with the top of its cell at a given
// height, so that line pitch and placement follow the point size and not the
// font's own line height.
class TextLines {
public:
    TextLines(QPainter &p, const QFont &font) : m_p(p), m_fm(font, p.device()), m_baseline(baselineInCell(font, m_fm))
    {
        m_p.setFont(font);
    }
    const QFontMetricsF &metrics() const { return m_fm; }
    void draw(QPointF topLeft, double pitch, const FittedLine &line)
    {
        const QPointF baseline(topLeft.x(), topLeft.y() + pitch * m_baseline);
        if (line.scale == 1.0) {
            m_p.drawText(baseline, line.text);
            return;
        }
        m_p.save();
        m_p.translate(baseline);
        m_p.scale(line.scale, 1.0);
        m_p.drawText(QPointF(0, 0), line.text);
        m_p.restore();
    }

private:
    QPainter &m_p;
    QFontMetricsF m_fm;
    double m_baseline;
};

QStringList wrapParagraph(const QString &paragraph, const QFont &font, QPaintDevice *device, double width)
{
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList rows;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        rows.append(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return rows;
}

// A row of text with its natural width, measured once.
struct MeasuredRow {
    QString text;
    double width;
};

// Fits a row into `room` device units: as it is when it fits, condensed down
// to `narrowest` of its width, and past that cut after the last character
// that fits at that width.
FittedLine fitLine(const MeasuredRow &row, const QFontMetricsF &fm, double room, double narrowest)
{
    const QString &text = row.text;
    const double width = row.width;
    if (room <= 0 || width <= room)
        return {text, 1.0, false, width};
    if (room >= width * narrowest)
        return {text, room / width, false, room};
    qsizetype lo = 0; // the longest prefix known to fit
    qsizetype hi = text.size();
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (fm.horizontalAdvance(text.left(mid)) * narrowest <= room)
            lo = mid;
        else
            hi = mid;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo; // never half a character
    const QString kept = text.left(lo);
    return {kept, narrowest, true, fm.horizontalAdvance(kept) * narrowest};
}

// The text of one object as it will be drawn, and what of it will not be.
struct TextLayout {
    QList<FittedLine> rows;
    int rowsLeftOut = 0; // rows below the box's last printed row
    int linesCut = 0;    // rows cut at their room
};

// Rows of a box past its capacity; empty rows at the end lose nothing.
int rowsPast(const QList<MeasuredRow> &rows, int capacity)
{
    qsizetype last = rows.size();
    while (last > capacity && rows.at(last - 1).text.trimmed().isEmpty())
        --last;
    return int(std::max<qsizetype>(0, last - capacity));
}

TextLayout layOutText(const PageObject &o, const QFontMetricsF &fm, const QFont &font, QPaintDevice *device,
                      const Sheet &s)
{
    TextLayout out;
    QList<MeasuredRow> rows;
    auto measured = [&](const QString &text) { return MeasuredRow{text, fm.horizontalAdvance(text)}; };
    double narrowest = kNarrowestLabel;
    switch (o.kind) {
    case ObjectKind::FixedLabel:
    case ObjectKind::FieldLabel:
        if (!o.text.isEmpty())
            rows.append(measured(codec::decode(o.text)));
        break;
    case ObjectKind::TextBox: {
        // Only the rows the box prints are measured; the rest are counted.
        const int capacity = lineCapacity(o);
        for (const QByteArray &line : o.lines) {
            const QString text = codec::decode(line);
            rows.append(rows.size() < capacity ? measured(text) : MeasuredRow{text, 0});
        }
        break;
    }
    case ObjectKind::LetterTextBox: {
        // The window's rows print one for one: a row a little wider in the
        // page's face is condensed; only a far wider line is wrapped.
        narrowest = kNarrowestLetterText;
        const double room = s.x(o.width);
        for (const QByteArray &line : o.lines) {
            MeasuredRow row = measured(codec::decode(line));
            if (row.width * narrowest <= room) {
                rows.append(std::move(row));
                continue;
            }
            for (const QString &part : wrapParagraph(row.text, font, device, room))
                rows.append(measured(part));
        }
        break;
    }
    case ObjectKind::RuledLine:
    case ObjectKind::FrameRectangle: return out;
    }
    const int capacity = o.isLabel() ? 1 : lineCapacity(o);
    out.rowsLeftOut = rowsPast(rows, capacity);
    const double room = o.kind == ObjectKind::LetterTextBox ? s.x(o.width) : s.x(o.room);
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), capacity); ++i) {
        out.rows.append(fitLine(rows.at(i), fm, room, narrowest));
        if (out.rows.last().cut)
            ++out.linesCut;
    }
    return out;
}

void drawLabel(QPainter &p, const Sheet &s, const PageObject &o)
{
    const QFont font = deviceFont(o.fontPt, p.device());
    TextLines lines(p, font);
    const TextLayout text = layOutText(o, lines.metrics(), font, p.device(), s);
    if (text.rows.isEmpty() || text.rows.first().text.isEmpty())
        return;
    const FittedLine &row = text.rows.first();
    const double width = o.fixedWidth ? s.x(o.width) : row.width;
    p.fillRect(QRectF(s.x(o.left), s.y(o.top), width, s.y(o.height)), Qt::white);
    lines.draw(QPointF(s.x(o.left), s.y(o.top)), s.y(linePitchMm(o.fontPt)), row);
}

void drawTextBox(QPainter &p, const Sheet &s, const PageObject &o)
{
    const QFont font = deviceFont(o.fontPt, p.device());
    TextLines lines(p, font);
    const TextLayout text = layOutText(o, lines.metrics(), font, p.device(), s);
    double width = 0; // the box is as wide as its longest line
    for (const FittedLine &r : text.rows)
        width = std::max(width, r.width);
    if (width <= 0)
        return; // no text: not even the white rectangle
    p.fillRect(QRectF(s.x(o.left), s.y(o.top), width, s.y(o.height)), Qt::white);
    const double pitch = linePitchMm(o.fontPt);
    for (qsizetype i = 0; i < text.rows.size(); ++i)
        lines.draw(QPointF(s.x(o.left), s.y(o.top + double(i) * pitch)), s.y(pitch), text.rows.at(i));
}

void drawLetterTextBox(QPainter &p, const Sheet &s, const PageObject &o)
{
    const QFont font = deviceFont(o.fontPt, p.device());
    TextLines lines(p, font);
    const TextLayout text = layOutText(o, lines.metrics(), font, p.device(), s);
    const double pitch = linePitchMm(o.fontPt);
    for (qsizetype i = 0; i < text.rows.size(); ++i)
        lines.draw(QPointF(s.x(o.left), s.y(o.top + double(i) * pitch)), s.y(pitch), text.rows.at(i));
}

QPen thinnestPen()
{
    return QPen(Qt::black, 0); // width 0: the device's thinnest line
}

void drawRuledLine(QPainter &p, const Sheet &s, const PageObject &o)
{
    p.setPen(thinnestPen());
    const double y = s.y(o.top);
    if (o.style == LineStyle::Solid) {
        p.drawLine(QPointF(s.x(o.left), y), QPointF(s.x(o.left + o.width), y));
        return;
    }
    // Dots as short strokes placed in millimetres: a dash pattern of the
    // thinnest pen counts device pixels, which the preview does not scale.
    QList<QLineF> dots;
    for (double x = o.left; x < o.left + o.width; x += kDotMm + kDotGapMm)
        dots.append(QLineF(s.x(x), y, s.x(std::min(x + kDotMm, o.left + o.width)), y));
    p.drawLines(dots);
}

void drawFrame(QPainter &p, const Sheet &s, const PageObject &o)
{
    p.setPen(thinnestPen());
    p.setBrush(Qt::white);
    p.drawRect(s.rect(o.left, o.top, o.width, o.height));
}

} // namespace

double linePitchMm(double pt)
{
    return pt * kMmPerInch / kPointsPerInch;
}

int lineCapacity(const PageObject &box)
{
    const double pitch = linePitchMm(box.fontPt);
    if (pitch <= 0)
        return 0;
    return int(std::floor((box.height + kLineTolerance + kSlack) / pitch));
}

QList<Shortfall> pageShortfalls(const LetterPage &page)
{
    // The layout depends on the resolution only through rounding, since the
    // page font is not hinted; measure at the printer's.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(std::lround(kPrinterDpi / (kMmPerInch / 1000.0))));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    const Sheet sheet{double(device.logicalDpiX()), double(device.logicalDpiY())};
    QList<Shortfall> out;
    for (const PageObject &o : page.objects()) {
        if (!o.enabled || o.kind == ObjectKind::RuledLine || o.kind == ObjectKind::FrameRectangle)
            continue;
        const QFont font = deviceFont(o.fontPt, &device);
        const TextLayout text = layOutText(o, QFontMetricsF(font, &device), font, &device, sheet);
        if (text.rowsLeftOut > 0 || text.linesCut > 0)
            out.append({o.name, text.rowsLeftOut, text.linesCut});
    }
    return out;
}

void drawPage(QPainter &painter, const LetterPage &page)
{
    QPaintDevice *device = painter.device();
    const Sheet sheet{double(device->logicalDpiX()), double(device->logicalDpiY())};
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const PageObject &o : page.objects()) {
        if (!o.enabled)
            continue;
        painter.save();
        painter.setPen(Qt::black);
        switch (o.kind) {
        case ObjectKind::FixedLabel:
        case ObjectKind::FieldLabel: drawLabel(painter, sheet, o); break;
        case ObjectKind::TextBox: drawTextBox(painter, sheet, o); break;
        case ObjectKind::LetterTextBox: drawLetterTextBox(painter, sheet, o); break;
        case ObjectKind::RuledLine: drawRuledLine(painter, sheet, o); break;
        case ObjectKind::FrameRectangle: drawFrame(painter, sheet, o); break;
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace mirelo
