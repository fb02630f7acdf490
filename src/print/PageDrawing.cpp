#include "PageDrawing.h"

#include "FontFamilies.h"
#include "TextCodec.h"

#include <QFontMetricsF>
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

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;
// A text box line may end this far below the box's bottom edge and still be drawn.
constexpr double LineTolerance = 0.1;
// Rounding slack for comparisons in millimetres.
constexpr double Slack = 1e-6;
// Dotted lines: dots of 0.3 mm every 0.9 mm, on every device alike.
constexpr double DotMm = 0.3;
constexpr double DotGapMm = 0.6;

// Millimetres on the sheet to the painter's device units.
struct Sheet {
    double dpiX;
    double dpiY;
    double x(double mm) const { return mm * dpiX / MmPerInch; }
    double y(double mm) const { return mm * dpiY / MmPerInch; }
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

// Draws lines of text in one font, each with the top of its cell at a given
// height, so that line pitch and placement follow the point size and not the
// font's own line height.
class TextLines {
public:
    TextLines(QPainter &p, const QFont &font)
        : m_p(p), m_fm(font, p.device()), m_baseline(baselineInCell(font, m_fm))
    {
        m_p.setFont(font);
    }
    const QFontMetricsF &metrics() const { return m_fm; }
    void draw(QPointF topLeft, double pitch, const QString &text)
    {
        m_p.drawText(QPointF(topLeft.x(), topLeft.y() + pitch * m_baseline), text);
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

void drawLabel(QPainter &p, const Sheet &s, const PageObject &o)
{
    QPaintDevice *device = p.device();
    const QFont font = deviceFont(o.fontPt, device);
    QString text = codec::decode(o.text);
    if (o.fixedWidth) // wrapped inside its width; its height holds the first line only
        text = wrapParagraph(text, font, device, s.x(o.width)).value(0);
    if (text.isEmpty())
        return;
    TextLines lines(p, font);
    const double width = o.fixedWidth ? s.x(o.width) : lines.metrics().horizontalAdvance(text);
    p.fillRect(QRectF(s.x(o.left), s.y(o.top), width, s.y(o.height)), Qt::white);
    lines.draw(QPointF(s.x(o.left), s.y(o.top)), s.y(linePitchMm(o.fontPt)), text);
}

void drawTextBox(QPainter &p, const Sheet &s, const PageObject &o)
{
    QStringList rows;
    const int n = std::min(int(o.lines.size()), lineCapacity(o));
    for (int i = 0; i < n; ++i)
        rows.append(codec::decode(o.lines.at(i)));
    TextLines lines(p, deviceFont(o.fontPt, p.device()));
    double width = 0; // the box is as wide as its longest line
    for (const QString &r : rows)
        width = std::max(width, lines.metrics().horizontalAdvance(r));
    if (width <= 0)
        return; // no text: not even the white rectangle
    p.fillRect(QRectF(s.x(o.left), s.y(o.top), width, s.y(o.height)), Qt::white);
    const double pitch = linePitchMm(o.fontPt);
    for (int i = 0; i < rows.size(); ++i)
        lines.draw(QPointF(s.x(o.left), s.y(o.top + i * pitch)), s.y(pitch), rows.at(i));
}

void drawLetterTextBox(QPainter &p, const Sheet &s, const PageObject &o)
{
    QPaintDevice *device = p.device();
    const QFont font = deviceFont(o.fontPt, device);
    TextLines lines(p, font);
    const double pitch = linePitchMm(o.fontPt);
    double top = o.top;
    for (const QByteArray &paragraph : o.lines) {
        for (const QString &row : wrapParagraph(codec::decode(paragraph), font, device, s.x(o.width))) {
            if (top + pitch > o.top + o.height + Slack)
                return; // cut at the box's bottom
            lines.draw(QPointF(s.x(o.left), s.y(top)), s.y(pitch), row);
            top += pitch;
        }
    }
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
    for (double x = o.left; x < o.left + o.width; x += DotMm + DotGapMm)
        dots.append(QLineF(s.x(x), y, s.x(std::min(x + DotMm, o.left + o.width)), y));
    p.drawLines(dots);
}

void drawFrame(QPainter &p, const Sheet &s, const PageObject &o)
{
    p.setPen(thinnestPen());
    p.setBrush(Qt::white);
    p.drawRect(s.rect(o.left, o.top, o.width, o.height));
}

} // namespace

QFont pageFont(double pt)
{
    static const QStringList families = installedFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pt);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Glyph places come from the outlines, so the page lays out alike at every resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double linePitchMm(double pt) { return pt * MmPerInch / PointsPerInch; }

int lineCapacity(const PageObject &box)
{
    const double pitch = linePitchMm(box.fontPt);
    if (pitch <= 0)
        return 0;
    return int(std::floor((box.height + LineTolerance + Slack) / pitch));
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
        case ObjectKind::FieldLabel:
            drawLabel(painter, sheet, o);
            break;
        case ObjectKind::TextBox:
            drawTextBox(painter, sheet, o);
            break;
        case ObjectKind::LetterTextBox:
            drawLetterTextBox(painter, sheet, o);
            break;
        case ObjectKind::RuledLine:
            drawRuledLine(painter, sheet, o);
            break;
        case ObjectKind::FrameRectangle:
            drawFrame(painter, sheet, o);
            break;
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace mirelo
