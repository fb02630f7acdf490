#include "PageTestSupport.h"

#include "LetterPage.h"
#include "PageDrawing.h"

#include <QPainter>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace pagetest {

namespace {
constexpr double MmPerPoint = 25.4 / 72.0;
}

QList<Word> pdfWords(const QString &pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("1"), pdfPath,
                                                 QStringLiteral("-")});
    if (!pdftotext.waitForFinished(-1) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0) {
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
