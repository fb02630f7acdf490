/*
 * Runs pdftotext on page 1 of a PDF and gives tests its text or its words with their boxes. Both
 * readers go through pageText and pass its failure on unchanged. The remaining functions work on a
 * word list already read and touch no file.
 */
#include "support/PdfWords.h"

#include "support/TestPlatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace mirelo::test {

namespace {
// A point is 1/72 inch and an inch is 25.4 mm, so an xMin of 72 becomes a left of 25.4.
constexpr double MmPerPoint = 25.4 / 72.0;

// What pdftotext with `options` makes of page 1 of the PDF.
Result<QByteArray> pageText(QStringList options, const QString &pdfPath)
{
    // The folder and the text file in it go when this function returns, so the bytes are read
    // whole before that.
    QTemporaryDir dir;
    const QString textPath = dir.filePath(QStringLiteral("page.txt"));
    options << QStringLiteral("-f") << QStringLiteral("1") << QStringLiteral("-l") << QStringLiteral("1");
    if (Result<void> ran = runPdftotext(options, pdfPath, textPath); !ran)
        return ran.failure();
    QFile text(textPath);
    if (!text.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("pdftotext wrote no text for %1").arg(pdfPath));
    return text.readAll();
}
} // namespace

Result<QString> readPdfText(const QString &pdfPath)
{
    Result<QByteArray> text = pageText({}, pdfPath);
    if (!text)
        return text.failure();
    return QString::fromUtf8(*text);
}

Result<QList<Word>> readPdfWords(const QString &pdfPath)
{
    Result<QByteArray> page = pageText({QStringLiteral("-bbox")}, pdfPath);
    if (!page)
        return page.failure();
    QList<Word> words;
    QXmlStreamReader xml(*page);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        Word w;
        w.left = a.value(QLatin1String("xMin")).toDouble() * MmPerPoint;
        w.top = a.value(QLatin1String("yMin")).toDouble() * MmPerPoint;
        w.right = a.value(QLatin1String("xMax")).toDouble() * MmPerPoint;
        w.bottom = a.value(QLatin1String("yMax")).toDouble() * MmPerPoint;
        // Moves the reader on to the word's end tag, which is why the attributes are taken first.
        w.text = xml.readElementText();
        words.append(w);
    }
    // Malformed XML ends the loop just as the end of the document does; only this check tells them
    // apart, and the words read so far are dropped.
    if (xml.hasError())
        return Failure(QStringLiteral("pdftotext's words of %1 do not read: %2").arg(pdfPath, xml.errorString()));
    return words;
}

QList<Word> wordsOnRow(const QList<Word> &words, double top, double left, double right)
{
    QList<Word> out;
    // The right bound is left out so that two columns sharing an edge never both claim a word.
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
