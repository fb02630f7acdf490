#pragma once
// Helpers for the page tests: letters made up in code, the words of a rendered
// PDF with their boxes in millimetres (poppler's pdftotext -bbox), and the page
// drawn onto an image.

#include "support/PdfWords.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include "print/PrintCommands.h"

namespace mirelo {
struct Letter;
class LetterPage;
} // namespace mirelo

namespace pagetest {

using mirelo::test::joined;
using mirelo::test::sj;
using mirelo::test::Word;
using mirelo::test::wordsNamed;
using mirelo::test::wordsOnRow;

// The words of page 1 of a PDF; fails the current test, saying why, when
// pdftotext cannot read them.
QList<Word> pdfWords(const QString &pdfPath);

// A letter's page as the print command prints it, written to a PDF and read back.
struct Rendered {
    QList<Word> words;
    QStringList messages; // the page's generation gave them
    bool written = false;
};
Rendered render(const mirelo::Letter &letter, mirelo::PrintKind kind);

// The page drawn by the page's drawing routine onto a white A4 image.
QImage drawnPage(const mirelo::LetterPage &page, int dpi);

// Dark pixels in a rectangle given in millimetres.
int darkPixels(const QImage &image, double left, double top, double right, double bottom);

} // namespace pagetest
