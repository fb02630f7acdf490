/*
 * Reads the words of a PDF page and picks from them by place or by text. readPdfWords() runs
 * pdftotext, walks its XML and turns each box from points into millimetres. The other functions
 * leave the list they are given unchanged, so a row can be cut out with wordsOnRow() and read with
 * joined().
 */
#include "support/PdfWords.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace mirelo::test {

namespace {
constexpr double MmPerPoint = 25.4 / 72.0;
}

std::optional<QList<Word>> readPdfWords(const QString &pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1"), pdfPath, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(-1) || pdftotext.exitStatus() != QProcess::NormalExit || pdftotext.exitCode() != 0)
        return std::nullopt;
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
        // Moves the reader on to the end of the word element, so the attributes are read before
        // it.
        w.text = xml.readElementText();
        words.append(w);
    }
    // A broken output gives nothing at all, not the words read so far.
    if (xml.hasError())
        return std::nullopt;
    return words;
}

QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right)
{
    QList<Word> out;
    // With left 20 and right 50, a word starting at 50 is left out, so neighbouring columns do not
    // share a word.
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

} // namespace mirelo::test
