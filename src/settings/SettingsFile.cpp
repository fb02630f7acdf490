#include "settings/SettingsFile.h"

#include "files/FileSystem.h"
#include "files/ProgramName.h"

#include "letter/Paths.h"
#include "letter/PieceReader.h"
#include "letter/ReadLimits.h"
#include "letter/TextCodec.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>

#include <algorithm>

namespace mirelo {
namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// What stands in a value for a character the letter's code cannot hold.
const char16_t kStandIn[] = u"〓";

// The bytes of an incomplete UTF-8 sequence at the end of a piece cut at the
// piece size: the rest of that character begins the next piece.
qsizetype cutSequenceLength(const QByteArray &piece)
{
    for (qsizetype back = 1; back <= 3 && back <= piece.size(); ++back) {
        const uchar b = uchar(piece[piece.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

struct Converted {
    QByteArray bytes;     // CP932
    QString unholdable;   // the characters CP932 lacks, each once, in order
    bool invalid = false; // bytes that are not UTF-8
};

// The codec turns U+F0000 + byte back into that byte (its escape of an
// undecodable byte); in a UTF-8 file such a character is only a character.
bool isCodecEscape(uint u)
{
    return u >= 0xF0000 && u <= 0xF00FF;
}

// A UTF-8 piece as CP932.
Converted fromUtf8(const QByteArray &piece)
{
    Converted out;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(piece);
    out.invalid = utf8.hasError();
    const QList<uint> characters = text.toUcs4();
    // U+FFFD is what the decoder gives for bytes that are not UTF-8; it is
    // no character of the clinic's, whatever the encoder makes of it.
    if (const Result<QByteArray> whole = codec::encode(text);
        whole && !text.contains(QChar::ReplacementCharacter)
        && std::none_of(characters.cbegin(), characters.cend(), isCodecEscape)) {
        out.bytes = *whole;
        return out;
    }
    const QByteArray standIn = codec::encode(QString::fromUtf16(kStandIn)).value();
    for (const uint code : characters) {
        const char32_t u = code;
        const QString c = QString::fromUcs4(&u, 1);
        const Result<QByteArray> one = codec::encode(c);
        if (one && !isCodecEscape(u) && u != QChar::ReplacementCharacter) {
            out.bytes += *one;
            continue;
        }
        out.bytes += standIn;
        if ((u != QChar::ReplacementCharacter || !out.invalid) && !out.unholdable.contains(c))
            out.unholdable += c;
    }
    return out;
}

// 「𠮷」(U+20BB7)、「한」(U+D55C)
QString namedCharacters(const QString &characters)
{
    QStringList named;
    for (const char32_t u : characters.toUcs4())
        named << QStringLiteral("「%1」(U+%2)")
                     .arg(QString::fromUcs4(&u, 1), QString::number(uint(u), 16).toUpper().rightJustified(4, u'0'));
    return named.join(QStringLiteral("、"));
}

// The reading's problems of this many lines are named; the rest are counted.
constexpr int kNamedProblems = 20;

QString linePrefix(int lineNumber, const QByteArray &piece)
{
    const qsizetype eq = piece.indexOf('=');
    return QStringLiteral("%1行目（%2）").arg(lineNumber).arg(QString::fromLatin1(piece.first(eq + 1)));
}

// A folder of the settings that is not absolute, put after `base` (the file's
// folder, CP932, ending with a separator). qmxpath= is a prefix of paths, so
// an empty one is the file's folder itself; an empty densipath= sets none.
QByteArray resolved(const QByteArray &value, const QByteArray &base, bool emptyIsFolder)
{
    if (value.isEmpty() && !emptyIsFolder)
        return value;
    if (!value.isEmpty() && QDir::isAbsolutePath(nativePath(value)))
        return value;
    return base + value;
}

} // namespace

const QList<SettingsKey> &settingsKeys()
{
    static const QList<SettingsKey> keys = {
        {"byouin=", QStringLiteral("紹介先の病院"), true},
        {"sinryouka=", QStringLiteral("診療科の候補"), true},
        {"isi=", QStringLiteral("医師の候補"), true},
        {"syozai=", QStringLiteral("医院の所在地の1行"), true},
        {"simei=", QStringLiteral("医師氏名"), true},
        {"mokuteki=", QStringLiteral("紹介目的の候補"), true},
        {"clinic=", QStringLiteral("医院名"), false},
        {"qmxpath=", QStringLiteral("作業フォルダ"), false},
        {"kikancode=", QStringLiteral("この医院の医療機関コード"), false},
        {"byouincode=", QStringLiteral("紹介先の医療機関コード"), true},
        {"densipath=", QStringLiteral("電子紹介状を置くフォルダ"), false},
        {"densipdf=", QStringLiteral("電子紹介状に紹介状のPDFを入れるか（1 入れる、0 入れない）"), false},
        {"kanagyou=", QStringLiteral("カナ氏名のあるエクスポートの行"), false},
        {"hokensyagyou=", QStringLiteral("保険者番号のあるエクスポートの行"), false},
        {"kigougyou=", QStringLiteral("記号のあるエクスポートの行"), false},
        {"bangougyou=", QStringLiteral("番号のあるエクスポートの行"), false},
        {"edabangyou=", QStringLiteral("枝番のあるエクスポートの行"), false},
        {"hensyokigen=", QStringLiteral("返書を待つ日数"), false},
    };
    return keys;
}

namespace {

// Bytes beyond ASCII that are valid UTF-8 throughout. Shift-JIS text is
// almost never that: its lead bytes 81 to 9F begin no UTF-8 character, and
// its second bytes 40 to 7E end none.
bool isUtf8BeyondAscii(const QByteArray &data)
{
    const bool beyondAscii = std::any_of(data.cbegin(), data.cend(), [](char c) { return uchar(c) >= 0x80; });
    if (!beyondAscii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder runs as its result becomes a string.
    [[maybe_unused]] const QString decoded = utf8.decode(data);
    return !utf8.hasError();
}

} // namespace

SettingsEncoding settingsEncoding(const QByteArray &data)
{
    if (data.startsWith(kByteOrderMark) || isUtf8BeyondAscii(data))
        return SettingsEncoding::Utf8;
    return SettingsEncoding::Cp932;
}

const SettingsKey *settingsKey(const QByteArray &key)
{
    for (const SettingsKey &known : settingsKeys()) {
        if (known.key == key)
            return &known;
    }
    return nullptr;
}

SettingsPlaces SettingsPlaces::standard()
{
    SettingsPlaces places;
    places.workingFolder = QDir::currentPath();
    const QString user = fs::userConfigFolder();
    places.userFolder = user.isEmpty() ? QString() : user + u'/' + programName();
    const QString system = qEnvironmentVariable("MIRELO_SYSTEM_SETTINGS_DIR");
    const QString machine = fs::systemConfigFolder();
    places.systemFolder = !system.isEmpty() ? system : machine.isEmpty() ? QString() : machine + u'/' + programName();
    return places;
}

QString SettingsPlaces::folder(SettingsPlace place) const
{
    switch (place) {
    case SettingsPlace::WorkingFolder: return workingFolder;
    case SettingsPlace::User: return userFolder;
    case SettingsPlace::System: return systemFolder;
    case SettingsPlace::None: break;
    }
    return {};
}

QStringList SettingsPlaces::candidates() const
{
    QStringList paths;
    for (const SettingsPlace place : {SettingsPlace::WorkingFolder, SettingsPlace::User, SettingsPlace::System})
        paths << QDir::toNativeSeparators(QDir(folder(place)).absoluteFilePath(settingsFileName()));
    return paths;
}

SettingsPlace findSettingsFile(const SettingsPlaces &places)
{
    for (const SettingsPlace place : {SettingsPlace::WorkingFolder, SettingsPlace::User, SettingsPlace::System}) {
        const QString folder = places.folder(place);
        if (folder.isEmpty())
            continue;
        const QFileInfo file(QDir(folder).filePath(settingsFileName()));
        if (file.exists() || file.isSymLink())
            return place;
    }
    return SettingsPlace::None;
}

SettingsFile readSettingsFile(const QByteArray &bytes, SettingsPlace place, const QString &path)
{
    SettingsFile file;
    file.place = place;
    file.path = path;
    QByteArray data = textModeData(bytes);
    file.encoding = settingsEncoding(data);
    if (file.encoding == SettingsEncoding::Utf8 && data.startsWith(kByteOrderMark))
        data.remove(0, kByteOrderMark.size());

    // A UTF-8 file goes to the reader piece by piece, each piece converted to
    // CP932 as a line of its own: a converted piece is never longer than its
    // UTF-8 bytes, so the reader cuts none of them again.
    QByteArray cp932;
    PieceReader reader(data, kSettingsPieceSize);
    QByteArray piece;
    int lineNumber = 1;
    int troubledLines = 0;
    int listLines = 0;
    QMap<QByteArray, SettingsLine> lastOfSingle;
    while (reader.next(piece)) {
        const bool cut = piece.size() == kSettingsPieceSize; // the line goes on in the next piece
        QByteArray line = piece;
        QStringList troubles;
        if (file.encoding == SettingsEncoding::Utf8) {
            if (cut)
                line.chop(cutSequenceLength(line));
            const Converted converted = fromUtf8(line);
            line = converted.bytes;
            if (converted.invalid)
                troubles << QStringLiteral("UTF-8として読めないバイトがあります");
            if (!converted.unholdable.isEmpty())
                troubles << QStringLiteral("%1はShift-JISにない文字なので〓にしました")
                                .arg(namedCharacters(converted.unholdable));
        }
        // A line written in UTF-8 into a Shift-JIS file (pasted, or added by
        // another editor) is read as Shift-JIS, which garbles it.
        else if (!cut && isUtf8BeyondAscii(line))
            troubles << QStringLiteral(
                "この行はUTF-8で、ほかの行はShift-JISなので、Shift-JISとして読みました（文字化けします）。"
                "ファイル全体を一つの文字コードで保存し直してください");
        if (cut)
            troubles << QStringLiteral("%1バイトを超えるので、そこで切れて残りは別の行として読まれます")
                            .arg(kSettingsPieceSize);
        const qsizetype eq = line.indexOf('=');
        const SettingsKey *key = eq >= 0 ? settingsKey(line.first(eq + 1)) : nullptr;
        if (key && !troubles.isEmpty()) {
            if (++troubledLines <= kNamedProblems) {
                for (const QString &trouble : troubles)
                    file.problems << linePrefix(lineNumber, line) + QStringLiteral(": ") + trouble;
            }
        }
        if (key && !key->list)
            lastOfSingle.insert(key->key, {lineNumber, key->key, line.sliced(eq + 1)});
        else if (key && ++listLines <= kMaxListLength)
            file.lines.append({lineNumber, key->key, line.sliced(eq + 1)});
        if (file.encoding == SettingsEncoding::Utf8)
            cp932 += line + '\n';
        if (!cut)
            ++lineNumber;
    }
    file.lines.append(lastOfSingle.values());
    if (troubledLines > kNamedProblems)
        file.problems << QStringLiteral("ほかに%1行に同じような問題があります").arg(troubledLines - kNamedProblems);
    file.clinic = readSettings(file.encoding == SettingsEncoding::Utf8 ? cp932 : data);

    if (place != SettingsPlace::WorkingFolder && place != SettingsPlace::None) {
        // The folder of the file itself: a link to a clinic's shared file takes
        // the folders from beside that file.
        const QString target = QFileInfo(path).canonicalFilePath();
        const QString folder = QDir::toNativeSeparators(QFileInfo(target.isEmpty() ? path : target).absolutePath());
        const Result<QByteArray> base = codec::encode(folder);
        if (base) {
            const QByteArray prefix = *base + (folder.endsWith(QDir::separator()) ? QByteArray() : dirSeparator());
            file.clinic.workFolder =
                resolved(file.clinic.workFolder, prefix, !settingsLines(file, "qmxpath=").isEmpty());
            file.clinic.referralFolder = resolved(file.clinic.referralFolder, prefix, false);
        } else {
            file.problems << QStringLiteral("設定ファイルのフォルダ %1 の%2はShift-JISにない文字なので、"
                                            "qmxpath= と densipath= の相対パスは起動したフォルダから読みます")
                                 .arg(folder, namedCharacters(codec::unencodable(folder)));
        }
    }
    return file;
}

SettingsFile loadSettingsFile(const SettingsPlaces &places)
{
    const SettingsPlace place = findSettingsFile(places);
    if (place == SettingsPlace::None)
        return readSettingsFile({}, place, {});
    const QString path = QDir(places.folder(place)).absoluteFilePath(settingsFileName());
    const FileContent content = readWholeFile(path);
    SettingsFile file = readSettingsFile(content.bytes, place, path);
    if (!content.ok()) {
        file.failure = content.failure;
        file.problems.prepend(QStringLiteral("設定ファイル %1 を読めません（%2）")
                                  .arg(QDir::toNativeSeparators(path), readFailureText(content.failure)));
    }
    return file;
}

QList<SettingsLine> settingsLines(const SettingsFile &file, const QByteArray &key)
{
    QList<SettingsLine> found;
    for (const SettingsLine &line : file.lines) {
        if (line.key == key)
            found.append(line);
    }
    return found;
}

} // namespace mirelo
