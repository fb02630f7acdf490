#pragma once
// Helpers for the page tests: letters made up in code, the words of a rendered
// PDF with their boxes in millimetres (poppler's pdftotext -bbox), and the page
// drawn onto an image.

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

using mirelo::test::sj;

struct Word {
    QString text;
    double left, top, right, bottom; // mm from the sheet's top-left corner
};

// The words of page 1 of a PDF; fails the current test when pdftotext cannot run.
QList<Word> pdfWords(const QString &pdfPath);

// A letter's page as the print command prints it, written to a PDF and read back.
struct Rendered {
    QList<Word> words;
    QStringList messages; // the page's generation gave them
    bool written = false;
};
Rendered render(const mirelo::Letter &letter, mirelo::PrintKind kind);

// The words whose text is `text`.
QList<Word> wordsNamed(const QList<Word> &words, const QString &text);

// The words whose top lies within 0.5 mm of `top` and whose left edge lies
// in [left, right), left to right.
QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right);

// Their texts run together, as the row reads.
QString joined(const QList<Word> &words);

// The page drawn by the page's drawing routine onto a white A4 image.
QImage drawnPage(const mirelo::LetterPage &page, int dpi);

// Dark pixels in a rectangle given in millimetres.
int darkPixels(const QImage &image, double left, double top, double right, double bottom);

} // namespace pagetest
