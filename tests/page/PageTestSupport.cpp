/*
 * Turns a letter into a PDF or a page into an image, and measures the result in millimetres.
 * render() reads the words back through pdfWords() before its temporary directory is deleted on
 * return. drawnPage() records its resolution in the image, and darkPixels() takes its scale from
 * there, so an image from elsewhere needs that resolution set too.
 */
#include "PageTestSupport.h"

#include "letter/Letter.h"
#include "print/LetterPage.h"
#include "print/PageDrawing.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pagetest {

QList<Word> pdfWords(const QString &pdfPath)
{
    mirelo::Result<QList<Word>> words = mirelo::test::readPdfWords(pdfPath);
    if (!words) {
        ADD_FAILURE() << words.message().toStdString();
        return {};
    }
    return *std::move(words);
}

Rendered render(const mirelo::Letter &letter, mirelo::PrintKind kind)
{
    QTemporaryDir dir;
    Rendered r;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    const mirelo::Result<QStringList> written = mirelo::writePagePdf(letter, kind, path);
    r.written = written.ok();
    if (r.written)
        r.words = pdfWords(path);
    r.messages = mirelo::printMessages(written);
    return r;
}

QImage drawnPage(const mirelo::LetterPage &page, int dpi)
{
    const double pxPerMm = dpi / 25.4;
    QImage image(int(std::lround(mirelo::PageSettings::paperWidthMm * pxPerMm)),
                 int(std::lround(mirelo::PageSettings::paperHeightMm * pxPerMm)), QImage::Format_RGB32);
    // Set before the painter opens, since fonts sized in points are scaled by the image's
    // resolution. 150 dpi gives 5906 dots per metre.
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
    // Rounds outwards to whole pixels and includes both ends: at 150 dpi, 10 to 10.2 mm covers
    // pixels 59 to 61. Parts outside the image are skipped.
    for (int y = int(std::floor(top * pxPerMm)); y <= int(std::ceil(bottom * pxPerMm)); ++y)
        for (int x = int(std::floor(left * pxPerMm)); x <= int(std::ceil(right * pxPerMm)); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160)
                ++count;
    return count;
}

} // namespace pagetest
