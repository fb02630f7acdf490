/*
 * Turns phrase files into lists and appends to the physician's own file. Bytes are decoded, line
 * breaks become LF, and blank lines part one phrase from the next. Adding decodes the old content
 * the same way and writes all of it back as UTF-8.
 */
#include "settings/Phrases.h"

#include "files/AtomicFile.h"
#include "letter/TextCodec.h"
#include "letter/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace mirelo {
namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// The byte-order mark is cut off so that it cannot end up in the first phrase.
QString decoded(const QByteArray &bytes)
{
    if (settingsEncoding(bytes) == SettingsEncoding::Cp932)
        return codec::decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8.decode(bytes.startsWith(kByteOrderMark) ? bytes.sliced(kByteOrderMark.size()) : bytes);
}

// Every line break as LF: CR LF, a lone CR, and the Unicode line and
// paragraph separators.
QString withLf(QString text)
{
    // Pairs go first: the loop below would turn each CR LF into two LFs, and the empty line would
    // split a phrase.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : text) {
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    return text;
}

QStringList phrasesIn(const QString &path)
{
    if (path.isEmpty())
        return {};
    const FileContent file = readWholeFile(path);
    return file.ok() ? readPhrases(file.bytes) : QStringList();
}

} // namespace

QStringList readPhrases(const QByteArray &bytes)
{
    QStringList phrases;
    QStringList paragraph;
    // The check keeps several blank lines in a row from giving empty phrases.
    auto close = [&] {
        if (!paragraph.isEmpty())
            phrases << paragraph.join(u'\n');
        paragraph.clear();
    };
    for (const QString &line : withLf(decoded(bytes)).split(u'\n')) {
        if (line.trimmed().isEmpty())
            close();
        else
            paragraph << line;
    }
    // The last paragraph may have no blank line after it.
    close();
    for (QString &phrase : phrases)
        phrase = phrase.trimmed();
    return phrases;
}

QString clinicPhrasesPath(const SettingsFile &settings)
{
    // An empty path would otherwise lead to the current folder.
    if (settings.place == SettingsPlace::None || settings.path.isEmpty())
        return {};
    return QFileInfo(settings.path).dir().filePath(clinicPhrasesFileName());
}

QString ownPhrasesPath(const SettingsPlaces &places)
{
    return QDir(places.userFolder).filePath(ownPhrasesFileName());
}

Phrases loadPhrases(const SettingsFile &settings, const SettingsPlaces &places)
{
    return {phrasesIn(clinicPhrasesPath(settings)), phrasesIn(ownPhrasesPath(places))};
}

QString asPhrase(const QString &text)
{
    QStringList lines;
    for (const QString &line : withLf(text).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines.join(u'\n').trimmed();
}

Result<void> addOwnPhrase(const QString &path, const QString &text)
{
    const QString phrase = asPhrase(text);
    if (phrase.isEmpty())
        return Failure(QStringLiteral("定型文にする文を選んでください"));
    const QString notWritten = QStringLiteral("自分の定型文を %1 に書き込めません").arg(QDir::toNativeSeparators(path));
    const FileContent file = readWholeFile(path);
    // Only a missing file counts as empty; after any other read failure, writing would replace
    // phrases that were never read.
    if (!file.ok() && file.failure != ReadFailure::Missing)
        return Failure(notWritten, readFailureText(file.failure));
    QString all = file.ok() ? withLf(decoded(file.bytes)) : QString();
    // Trailing LFs are dropped so that exactly one empty line parts the phrases: "A\n" and "B"
    // give "A\n\nB\n".
    while (all.endsWith(u'\n'))
        all.chop(1);
    if (!all.isEmpty())
        all += QStringLiteral("\n\n");
    all += phrase + u'\n';
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileAtomically(path, all.toUtf8()))
        return Failure(notWritten);
    return {};
}

} // namespace mirelo
