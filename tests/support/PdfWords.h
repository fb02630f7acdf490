#pragma once
// The words of a PDF page with their boxes in millimetres from the sheet's
// top-left corner, read back with poppler's pdftotext -bbox.

#include <QList>
#include <QString>

#include <optional>

namespace mirelo::test {

struct Word {
    QString text;
    double left, top, right, bottom; // mm
};

// The words of page 1; nothing when pdftotext (poppler-utils) cannot read the file.
std::optional<QList<Word>> readPdfWords(const QString &pdfPath);

// The words whose text is `text`.
QList<Word> wordsNamed(const QList<Word> &words, const QString &text);

// The words whose top lies within 0.5 mm of `top` and whose left edge lies
// in [left, right), left to right.
QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right);

// Their texts run together, as the row reads.
QString joined(const QList<Word> &words);

} // namespace mirelo::test
