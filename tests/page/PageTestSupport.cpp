#include "PageTestSupport.h"

#include "letter/Letter.h"
#include "print/LetterPage.h"
#include "print/PageDrawing.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pagetest {

namespace {
constexpr double MmPerPoint = 25.4 / 72.0;
}

QList<Word> pdfWords(const QString &pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1"), pdfPath, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(-1) || pdftotext.exitStatus() != QProcess::NormalExit || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) did not run: " << pdftotext.errorString().toStdString();
        return {};
    }
    QList<Word> words;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Word w;
        w.left = a.value(QLatin1String("xMin")).toDouble() * MmPerPoint;
        w.top = a.value(QLatin1String("yMin")).toDouble() * MmPerPoint;
        w.right = a.value(QLatin1String("xMax")).toDouble() * MmPerPoint;
        w.bottom = a.value(QLatin1String("yMax")).toDouble() * MmPerPoint;
        w.text = xml.readElementText();
        words.append(w);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return words;
}

Rendered render(const mirelo::Letter &letter, mirelo::PrintKind kind)
{
    QTemporaryDir dir;
    Rendered r;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    const mirelo::WrittenPdf written = mirelo::writePagePdf(letter, kind, path);
    r.written = written.written;
    if (r.written)
        r.words = pdfWords(path);
    r.messages = written.messages;
    return r;
}

QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right)
{
    QList<Word> out;
    for (const Word &w : words)
        if (std::abs(w.top - top) <= 0.5 && w.left >= left && w.left < right)
            out.append(w);
    std::sort(out.begin(), out.end(), [](const Word &a, const Word &b) { return a.left < b.left; });
    return out;
}

QString joined(const QList<Word> &words)
{
    QString text;
    for (const Word &w : words)
        text += w.text;
    return text;
}

QList<Word> wordsNamed(const QList<Word> &words, const QString &text)
{
    QList<Word> out;
    for (const Word &w : words)
        if (w.text == text)
            out.append(w);
    return out;
}

QImage drawnPage(const mirelo::LetterPage &page, int dpi)
{
    const double pxPerMm = dpi / 25.4;
    QImage image(int(std::lround(mirelo::PageSettings::paperWidthMm * pxPerMm)),
                 int(std::lround(mirelo::PageSettings::paperHeightMm * pxPerMm)), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    mirelo::drawPage(painter, page);
    painter.end();
    return image;
}

int darkPixels(const QImage &image, double left, double top, double right, double bottom)
{
    const double pxPerMm = image.dotsPerMeterX() / 1000.0;
    int count = 0;
    for (int y = int(std::floor(top * pxPerMm)); y <= int(std::ceil(bottom * pxPerMm)); ++y)
        for (int x = int(std::floor(left * pxPerMm)); x <= int(std::ceil(right * pxPerMm)); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160)
                ++count;
    return count;
}

} // namespace pagetest
