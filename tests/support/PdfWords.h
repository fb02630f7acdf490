#pragma once
// The words of a PDF page with their boxes in millimetres from the sheet's
// top-left corner, read back with poppler's pdftotext -bbox (TestPlatform.h
// says which pdftotext runs).

#include "letter/Result.h"

#include <QList>
#include <QString>

namespace mirelo::test {

struct Word {
    QString text;
    double left, top, right, bottom; // mm
};

// The words of page 1, or why pdftotext could not give them.
Result<QList<Word>> readPdfWords(const QString &pdfPath);

// The text of page 1 as pdftotext lays it out, or why it could not.
Result<QString> readPdfText(const QString &pdfPath);

// The words whose text is `text`.
QList<Word> wordsNamed(const QList<Word> &words, const QString &text);

// The words whose top lies within 0.5 mm of `top` and whose left edge lies
// in [left, right), left to right.
QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right);

// Their texts run together, as the row reads.
QString joined(const QList<Word> &words);

} // namespace mirelo::test
