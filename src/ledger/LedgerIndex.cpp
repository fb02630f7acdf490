#include "ledger/LedgerIndex.h"

#include "files/AtomicFile.h"
#include "files/FileSystem.h"
#include "files/FolderLock.h"
#include "letter/Names.h"
#include "letter/PieceReader.h"
#include "letter/TextCodec.h"
#include "letter/TextFile.h"
#include "saved/LetterSide.h"
#include "saved/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>

namespace mirelo {

namespace {

const QByteArray kIndexHeader = QByteArrayLiteral("mirelo ledger index 1");
const QString kFile = QStringLiteral("file");
const QString kLetterStamp = QStringLiteral("letterStamp");
const QString kSideStamp = QStringLiteral("sideStamp");
const QString kLedger = QStringLiteral("ledger");
const QString kFromLetter = QStringLiteral("fromLetter");

// The index is written back only by a reading that gets the lock at once:
// the next reading does it otherwise.
constexpr std::chrono::milliseconds kRewriteLockWait{500};

QString letterUnreadableMessage(const QString &path)
{
    return QStringLiteral("紹介状「%1」が読めないため紹介台帳に載せていません").arg(path);
}

// What a file is now, as far as the index tells: which file (every write
// of the program makes a new one) and when it was last changed. Empty for
// no regular file.
QString stampOf(const QString &path)
{
    const fs::Status status = fs::statusOf(path);
    if (status.kind != NameKind::RegularFile)
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(status.id.device)
        .arg(status.id.inode)
        .arg(status.modified.toMSecsSinceEpoch());
}

struct IndexLine {
    QString letterStamp;
    QString sideStamp;
    LedgerRow row;
};

QByteArray indexLineBytes(const QString &letterStamp, const QString &sideStamp, const LedgerRow &row)
{
    QJsonObject json{
        {kFile, row.file}, {kLetterStamp, letterStamp}, {kSideStamp, sideStamp}, {kLedger, ledgerJson(row.entry)}};
    if (row.fromLetter)
        json.insert(kFromLetter, true);
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<IndexLine> parseIndexLine(const QByteArray &line)
{
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    const std::optional<LedgerEntry> entry = ledgerEntryOfJson(json.value(kLedger).toObject());
    const QString file = json.value(kFile).toString();
    if (!entry || file.isEmpty())
        return std::nullopt;
    return IndexLine{json.value(kLetterStamp).toString(), json.value(kSideStamp).toString(),
                     LedgerRow{file, *entry, json.value(kFromLetter).toBool()}};
}

struct IndexRead {
    enum class State {
        Read,
        Missing,
        Unreadable
    } state = State::Missing;
    QHash<QString, IndexLine> lines; // by file: the last line of each
    qsizetype lineCount = 0;
    qsizetype brokenLines = 0; // a line a killed or failed write cut
};

// The index grows with the clinic (some 400 bytes a row): it is read
// within a bound of its own, far above the other files'.
constexpr qint64 kMaxIndexSize = qint64(512) * 1024 * 1024;

FileContent readIndexFile(const QString &path)
{
    const NameKind kind = nameKind(path);
    if (kind == NameKind::Absent)
        return {{}, ReadFailure::Missing};
    // Opened sharing deletion, so that another desk's save can replace the
    // index while it is read.
    QFile file;
    if (kind != NameKind::RegularFile || fs::openRegularFile(file, path) != fs::Failure::None
        || file.size() > kMaxIndexSize)
        return {{}, ReadFailure::Unreadable};
    FileContent content{file.readAll(), ReadFailure::None};
    if (file.error() != QFileDevice::NoError)
        content.failure = ReadFailure::Unreadable;
    return content;
}

IndexRead readIndex(const QString &path)
{
    IndexRead read;
    const FileContent file = readIndexFile(path);
    if (file.failure == ReadFailure::Missing)
        return read;
    if (!file.ok() || !file.bytes.startsWith(kIndexHeader + '\n')) {
        read.state = IndexRead::State::Unreadable;
        return read;
    }
    read.state = IndexRead::State::Read;
    const QByteArray &bytes = file.bytes;
    for (qsizetype from = kIndexHeader.size() + 1; from < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        if (end > from) {
            ++read.lineCount;
            if (std::optional<IndexLine> line = parseIndexLine(bytes.sliced(from, end - from)))
                read.lines.insert(line->row.file, std::move(*line));
            else
                ++read.brokenLines;
        }
        from = end + 1;
    }
    return read;
}

// The row the letter's own header lines give: lines 1, 2 and 6 to 10.
std::optional<LedgerRow> rowOfLetterLines(const QString &letterPath)
{
    const fs::Status status = fs::statusOf(letterPath);
    const FileContent file = readWholeFile(letterPath);
    if (!file.ok() || status.kind != NameKind::RegularFile)
        return std::nullopt;
    QList<QByteArray> header;
    PieceReader reader(file.bytes, kSavedLetterPieceSize);
    QByteArray piece;
    while (header.size() < 10 && reader.next(piece))
        header.append(piece);
    if (header.isEmpty() || header[0].isEmpty())
        return std::nullopt;
    header.resize(10);
    Letter letter;
    letter.patientNumber = header[0];
    letter.patientName = header[1];
    letter.referralHospital = header[5];
    letter.department = header[6];
    letter.referralDoctor = header[7];
    letter.letterDate = header[8];
    letter.purpose = header[9];
    return LedgerRow{QFileInfo(letterPath).fileName(),
                     entryAfterSave(std::nullopt, letter, QString(), status.modified, std::nullopt), true};
}

bool isLetterName(const QString &name)
{
    return !name.startsWith(u'.') && name.endsWith(u'.' + savedLetterExtension());
}

void writeIndex(const QString &path, const QList<LedgerRow> &rows, const QString &folder)
{
    QByteArray bytes = kIndexHeader + '\n';
    for (const LedgerRow &row : rows) {
        const QString letter = folder + u'/' + row.file;
        bytes += indexLineBytes(stampOf(letter), stampOf(letterSidePath(letter)), row);
    }
    const FolderLock lock(folderLockPath(path), kRewriteLockWait);
    if (lock.state() == FolderLock::State::Held)
        (void)writeFileAtomically(path, bytes);
}

} // namespace

QString ledgerIndexPath(const QString &saveFolder)
{
    return QDir(saveFolder).filePath(u'.' + programName() + QStringLiteral("-ledger"));
}

Result<LedgerRow> rowOfLetter(const QString &letterPath)
{
    const Result<QJsonObject> side = readLetterSide(letterPath);
    if (side) {
        if (const std::optional<LedgerEntry> entry = ledgerEntryOfJson(side->value(kLedger).toObject()))
            return LedgerRow{QFileInfo(letterPath).fileName(), *entry, false};
    }
    if (const std::optional<LedgerRow> row = rowOfLetterLines(letterPath))
        return *row;
    return Failure(letterUnreadableMessage(letterPath));
}

Ledger readLedger(const QString &saveFolder)
{
    Ledger ledger;
    const QString indexPath = ledgerIndexPath(saveFolder);
    const IndexRead index = readIndex(indexPath);
    const QStringList names = QDir(saveFolder).entryList(QDir::Files | QDir::System, QDir::Unsorted);
    qsizetype readAgain = 0;
    qsizetype fromIndex = 0;
    for (const QString &name : names) {
        if (!isLetterName(name))
            continue;
        const QString letter = saveFolder + u'/' + name;
        const auto known = index.lines.constFind(name);
        if (known != index.lines.constEnd() && known->letterStamp == stampOf(letter)
            && known->sideStamp == stampOf(letterSidePath(letter))) {
            ledger.rows.append(known->row);
            ++fromIndex;
            continue;
        }
        if (stampOf(letter).isEmpty())
            continue; // a link or anything else that is no letter of the save
        ++readAgain;
        const Result<QJsonObject> side = readLetterSide(letter);
        if (!side)
            ledger.problems << side.message();
        Result<LedgerRow> row = rowOfLetter(letter);
        if (row)
            ledger.rows.append(std::move(*row));
        else
            ledger.problems << row.message();
    }
    const qsizetype gone =
        index.lines.size() - fromIndex; // letters the index holds and the folder no longer does, or holds anew
    switch (index.state) {
    case IndexRead::State::Missing:
        if (!ledger.rows.isEmpty())
            ledger.notes << QStringLiteral("紹介台帳の索引がないため、保存フォルダの紹介状%1通から作りました")
                                .arg(ledger.rows.size());
        break;
    case IndexRead::State::Unreadable:
        ledger.notes << QStringLiteral("紹介台帳の索引が読めないため、保存フォルダの紹介状%1通から作り直しました")
                            .arg(ledger.rows.size());
        break;
    case IndexRead::State::Read:
        if (readAgain > 0 || gone > 0 || index.brokenLines > 0)
            ledger.notes << QStringLiteral("紹介台帳の索引が保存フォルダと合わなかったため、"
                                           "紹介状%1通を読み直しました")
                                .arg(std::max<qsizetype>(readAgain, 1));
        break;
    }
    std::sort(ledger.rows.begin(), ledger.rows.end(), [](const LedgerRow &a, const LedgerRow &b) {
        const QDateTime &x = a.entry.lastSave().at;
        const QDateTime &y = b.entry.lastSave().at;
        return x != y ? x > y : a.file < b.file;
    });
    // Written back when it was made anew or changed, or when rows added
    // since have left it more than twice as long as it need be.
    const bool changed = index.state != IndexRead::State::Read || readAgain > 0 || gone > 0 || index.brokenLines > 0;
    // A folder without letters gets no index.
    if (index.state == IndexRead::State::Missing && ledger.rows.isEmpty())
        return ledger;
    if (changed || index.lineCount > 2 * ledger.rows.size() + 16)
        writeIndex(indexPath, ledger.rows, saveFolder);
    return ledger;
}

void addToIndex(const QString &letterPath)
{
    const Result<LedgerRow> row = rowOfLetter(letterPath);
    if (!row)
        return;
    const QString path = ledgerIndexPath(fs::folderOf(letterPath));
    QFile index(path);
    if (nameKind(path) != NameKind::RegularFile || !index.open(QIODevice::ReadWrite))
        return; // the next reading makes it
    // A line a killed write cut is ended first, so that only it is lost.
    QByteArray bytes;
    if (index.size() > 0 && index.seek(index.size() - 1)) {
        char last = '\n';
        if (index.getChar(&last) && last != '\n')
            bytes += '\n';
    }
    bytes += indexLineBytes(stampOf(letterPath), stampOf(letterSidePath(letterPath)), *row);
    if (index.seek(index.size()) && index.write(bytes) == bytes.size())
        (void)index.flush();
}

} // namespace mirelo
