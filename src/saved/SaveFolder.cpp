#include "saved/SaveFolder.h"

#include "files/AtomicFile.h"
#include "letter/Cp932.h"
#include "files/FileSystem.h"
#include "files/FolderLock.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "files/OwnFile.h"
#include "letter/TextCodec.h"
#include "letter/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>

namespace mirelo {

namespace {

// The most the save adds to a number: "-1231" for the day, ".20101231-1000"
// when the letter is moved aside, and its side file's pending name
// ".<letter>.json.mirelo-tmp" (a document in densipath= adds less:
// ".<number>-20101231-235959-2.json").
constexpr qsizetype kNameAdded = 1 + 5 + 14 + 5 + 11;
constexpr int kMaxAsideNumber = 1000;

QString folderNotCreatedMessage()
{
    return QStringLiteral("保存フォルダが作成できません");
}
QString tempNotDeletedMessage()
{
    return QStringLiteral("一時ファイル削除できません");
}
QString nameIsFolderMessage(const QString &name)
{
    return QStringLiteral("保存フォルダに %1 という名前のフォルダがあるため保存できません").arg(name);
}
QString noPermissionMessage(const QString &folder)
{
    return QStringLiteral("保存フォルダに書き込む権限がありません: %1").arg(folder);
}
QString noSpaceMessage(const QString &folder)
{
    return QStringLiteral("保存フォルダのディスクに空きがありません: %1").arg(folder);
}
QString dateUnknownMessage(const QString &name)
{
    return QStringLiteral("保存ファイル %1 の日付が読めないため保存できません").arg(name);
}
QString noAsideNameMessage(const QString &name)
{
    return QStringLiteral("前の保存ファイル %1 を移す名前が残っていないため保存できません").arg(name);
}
QString busyMessage()
{
    return QStringLiteral("ほかの保存が終わらないため保存できません。しばらくしてからもう一度保存してください");
}
QString lockLeftMessage(const QString &lock)
{
    return QStringLiteral("ロックファイル %1 が残っているため保存できません。ほかで保存中でなければ削除してください")
        .arg(lock);
}
QString lockNotMadeMessage(const QString &lock)
{
    return QStringLiteral("ロックファイル %1 が作れないため保存できません").arg(lock);
}

// The message for a file that could not be made or written in the folder.
QString messageFor(fs::Failure failure, const QString &folder)
{
    switch (failure) {
    case fs::Failure::NoPermission: return noPermissionMessage(folder);
    case fs::Failure::NoSpace: return noSpaceMessage(folder);
    default: return savedLetterNotWrittenMessage();
    }
}

// The name `name` in the folder of `path`, spelled as `path` spells its folder.
QString sibling(const QString &path, const QString &name)
{
    return path.left(path.size() - QFileInfo(path).fileName().size()) + name;
}

// The name a letter of `written` is moved aside to, the `n`th (from 1):
// the patient's prefix stays, so the open dialog still lists it, and the
// date it was written is added with the year (123-111.20261101.mrl, then
// 123-111.20261101-2.mrl and so on).
QString asideName(const QString &path, const QDate &written, int n)
{
    const QString extension = u'.' + savedLetterExtension();
    QString stem = path;
    if (stem.endsWith(extension))
        stem.chop(extension.size());
    const QString base = stem + u'.' + written.toString(QStringLiteral("yyyyMMdd"));
    return n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
}

bool absent(const QString &path)
{
    return fs::statusOf(path).kind == NameKind::Absent;
}

// A name and the side files that go with it are all free.
bool freeForLetter(const QString &path)
{
    return absent(path) && absent(letterSidePath(path)) && absent(legacySidePath(path));
}

// A letter saved before side files, with only "<name>.ereferral": its side
// file is written from that, which then goes, so that the letter moves with
// one side file that says by its digest whose it is.
Result<void> giveSideFile(const QString &path, const QString &folder)
{
    if (!absent(letterSidePath(path)) || absent(legacySidePath(path)))
        return {};
    Result<QJsonObject> legacy = readLetterSide(path);
    if (!legacy)
        return legacy.failure();
    const FileContent bytes = readWholeFile(path);
    if (!bytes.ok())
        return Failure(savedLetterNotWrittenMessage());
    QJsonObject object = *legacy;
    QJsonObject letter = newLetterSide({}).value(side::letter()).toObject();
    letter.remove(QStringLiteral("number"));
    letter[QStringLiteral("sha256")] = letterDigest(bytes.bytes);
    object[side::letter()] = letter;
    if (const fs::Failure f = writeLetterSide(path, object); f != fs::Failure::None)
        return Failure(messageFor(f, folder));
    fs::removeName(legacySidePath(path));
    return {};
}

// Moves the letter at `path` aside with its side file, never replacing a
// name: Exists when none is left. The side file goes first, so that a save
// killed in between leaves the letter under its name, and the next save
// finds its side file under the first free name (restoreMovedSide()). The
// name is moved, never what a link points at.
fs::Failure moveAside(const QString &path, const QDate &written)
{
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        const QString aside = asideName(path, written, n);
        if (!freeForLetter(aside))
            continue;
        if (const fs::Failure f = fs::renameNoReplace(letterSidePath(path), letterSidePath(aside));
            f != fs::Failure::None && f != fs::Failure::Absent)
            return f;
        return fs::renameNoReplace(path, aside);
    }
    return fs::Failure::Exists;
}

// The side file of the letter at `path` that a killed save moved aside
// without the letter: put back beside it. It lies under the first free
// name, and says by its digest that it is this letter's.
void restoreMovedSide(const QString &path, const QDate &written)
{
    if (!absent(letterSidePath(path)))
        return;
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        const QString aside = asideName(path, written, n);
        if (!absent(aside))
            continue;
        const FileContent letter = readWholeFile(path);
        const OwnFile moved = readOwnFile(letterSidePath(aside), fs::folderOf(path));
        const QJsonObject object = QJsonDocument::fromJson(moved.bytes).object();
        if (letter.ok() && moved.state == OwnFile::State::Read
            && object.value(side::letter()).toObject().value(QStringLiteral("sha256")).toString()
                   == letterDigest(letter.bytes))
            fs::renameNoReplace(letterSidePath(aside), letterSidePath(path));
        return;
    }
}

bool sameFolder(const QString &a, const QString &b)
{
    const fs::Status x = fs::statusOf(a, true);
    const fs::Status y = fs::statusOf(b, true);
    return x.kind == NameKind::Folder && y.kind == NameKind::Folder && x.id == y.id;
}

// The side object of the letter this one continues: the opened letter's as
// its file holds it now (a reply recorded since included) while that file
// still holds that letter; else the one it had when it was read, as the
// letter was moved aside or replaced since and keeps its identity. Empty,
// and the letter is a new one, when it was not read from a saved letter or
// is saved under another patient's number.
Result<QJsonObject> continuedSide(const LetterFileSave &save)
{
    const OpenedLetter &opened = save.opened;
    if (opened.path.isEmpty())
        return QJsonObject();
    if (sameFolder(fs::folderOf(opened.path), save.folder)) {
        if (Result<void> settled = settleLetterSide(opened.path); !settled)
            return settled.failure();
    }
    Result<QJsonObject> now = readLetterSide(opened.path);
    if (!now)
        return now;
    const QJsonObject &side = letterIdOf(*now) == letterIdOf(opened.side) ? *now : opened.side;
    if (!sideIsOfPatient(side, save.patientNumber))
        return QJsonObject();
    return side;
}

// Whether the file handed over is one of the save folder's, or the letter
// just saved under another name (a hard link): such a file is a letter, and
// stays.
bool isLetterOfFolder(const QString &file, const QString &folder, const QString &letter)
{
    const fs::Status handed = fs::statusOf(file);
    const fs::Status saved = fs::statusOf(letter);
    if (handed.kind != NameKind::Absent && handed.failure == fs::Failure::None && saved.kind == NameKind::RegularFile
        && handed.id == saved.id)
        return true;
    const fs::Status itsFolder = fs::statusOf(fs::folderOf(file), true);
    const fs::Status saveFolder = fs::statusOf(folder, true);
    return itsFolder.kind == NameKind::Folder && saveFolder.kind == NameKind::Folder && itsFolder.id == saveFolder.id;
}

// The save itself, under the folder's lock, or why it failed; the steps'
// messages go to `notes`.
Result<void> saveUnderLock(const LetterFileSave &save, QStringList &notes)
{
    const QString name = QFileInfo(save.path).fileName();
    const FolderLock lock(folderLockPath(save.path), kSaveLockWait);
    if (const Result<void> locked = checkLockHeld(lock, save.folder); !locked)
        return locked;

    // What a killed save left under this letter's names: no other save runs
    // while the lock is held.
    const QString temporary = savingTemporaryPath(save.path);
    if (const fs::Failure f = fs::removeName(temporary); f != fs::Failure::None && f != fs::Failure::Absent)
        return Failure(messageFor(f, save.folder));
    if (Result<void> settled = settleLetterSide(save.path); !settled)
        return settled.failure();

    const fs::Status current = fs::statusOf(save.path);
    if (current.failure != fs::Failure::None)
        return Failure(dateUnknownMessage(name));
    if (current.kind == NameKind::Folder)
        return Failure(nameIsFolderMessage(name));

    // The name holds no year, and month and day run together (1 November
    // and 11 January both give 111), so today's name may belong to a letter
    // of another day: that one is moved aside, never replaced. Anything
    // under today's name that is not a regular file (a link, a FIFO) is
    // moved aside the same way, dated today, so the save never writes
    // through a link.
    const QDate written = current.kind == NameKind::RegularFile ? current.modified.date() : save.today;
    if (current.kind != NameKind::Absent && !written.isValid())
        return Failure(dateUnknownMessage(name));
    const bool replacing = current.kind == NameKind::RegularFile && written == save.today && save.replaceTodays;
    if (current.kind == NameKind::RegularFile)
        restoreMovedSide(save.path, written);
    // A letter that is moved aside goes with one side file.
    if (current.kind == NameKind::RegularFile && !replacing) {
        if (Result<void> given = giveSideFile(save.path, save.folder); !given)
            return given;
    }

    // Which letter this is, and the one it replaces.
    Result<QJsonObject> continued = continuedSide(save);
    if (!continued)
        return continued.failure();
    SavingLetter saving{save.path, save.bytes, *continued, {}};
    if (letterIdOf(saving.side).isEmpty()) {
        const QJsonObject fresh = newLetterSide(save.patientNumber);
        saving.side[side::letter()] = fresh.value(side::letter());
    }
    const bool continuesTodays =
        !save.opened.path.isEmpty() && !continued->isEmpty() && fs::statusOf(save.opened.path).id == current.id;
    if (replacing && !continuesTodays) {
        Result<QJsonObject> replaced = readLetterSide(save.path);
        if (!replaced)
            return replaced.failure();
        saving.replaced = *replaced;
    }

    // The new letter is whole on disk before anything under today's name
    // moves.
    AtomicFile file(save.path, temporary);
    if (!file.open() || !file.write(save.bytes) || !file.finish())
        return Failure(messageFor(file.failure(), save.folder));
    for (const SaveStep &step : save.beforeWrite)
        notes << step(saving);

    // The side file waits under its pending name until the letter has its
    // name: until then the one of the letter it replaces is in force.
    QJsonObject letterKey = saving.side.value(side::letter()).toObject();
    letterKey[QStringLiteral("number")] = QString::fromLatin1(save.patientNumber.toHex());
    letterKey[QStringLiteral("sha256")] = letterDigest(save.bytes);
    saving.side[side::letter()] = letterKey;
    AtomicFile sideFile(letterSidePath(save.path), letterSidePendingPath(save.path));
    sideFile.setAccess(sharedFileAccess(save.folder));
    if (!sideFile.open() || !sideFile.write(letterSideBytes(saving.side)) || !sideFile.finish())
        return Failure(messageFor(sideFile.failure(), save.folder));

    if (current.kind != NameKind::Absent && !replacing) {
        const fs::Failure f = moveAside(save.path, written);
        if (f == fs::Failure::Exists)
            return Failure(noAsideNameMessage(name));
        if (f != fs::Failure::None)
            return Failure(messageFor(f, save.folder));
    }
    if (!file.commit(replacing ? AtomicFile::Replace::Yes : AtomicFile::Replace::No))
        return Failure(messageFor(file.failure(), save.folder));
    if (!sideFile.commit()) {
        // Never the side file of the letter it replaced beside this one.
        fs::removeName(letterSidePath(save.path));
        notes << sideNotWrittenMessage(letterSidePath(save.path));
    }
    // A letter saved before side files: its side file holds its document now.
    fs::removeName(legacySidePath(save.path));

    const QJsonObject recorded = saving.side;
    for (const SaveStep &step : save.afterWrite)
        notes << step(saving);
    if (saving.side != recorded && writeLetterSide(save.path, saving.side) != fs::Failure::None)
        notes << sideNotWrittenMessage(letterSidePath(save.path));
    return {};
}

} // namespace

Result<void> checkLockHeld(const FolderLock &lock, const QString &folder)
{
    switch (lock.state()) {
    case FolderLock::State::Held: return {};
    case FolderLock::State::Busy: return Failure(busyMessage());
    case FolderLock::State::LeftBehind: return Failure(lockLeftMessage(lock.path()));
    case FolderLock::State::Failed: break;
    }
    return Failure(lock.failure() == fs::Failure::NoPermission || lock.failure() == fs::Failure::NoSpace
                       ? messageFor(lock.failure(), folder)
                       : lockNotMadeMessage(lock.path()));
}

QString folderLockPath(const QString &pathInFolder)
{
    return sibling(pathInFolder, u'.' + programName() + QStringLiteral(".lock"));
}

QString savedLetterNotWrittenMessage()
{
    return QStringLiteral("保存ファイルに書き込めません");
}

QByteArray fileNameOfNumber(const QByteArray &number, const fs::NameRules &rules)
{
    QByteArray name;
    name.reserve(number.size());
    for (qsizetype i = 0; i < number.size();) {
        const qsizetype length = cp932::charLength(number, i);
        const QByteArray character = number.sliced(i, length);
        const QString text = codec::decode(character);
        // Where letter case names no file of its own, a capital letter
        // (A, Ａ, Α) is written as its code, so that "a1" and "A1" keep
        // letters of their own.
        const bool capital = rules.ignoresCase && text.toLower() != text;
        if (!capital && codec::encode(text).valueOr(QByteArray()) == character)
            name += character;
        else
            name += '{' + character.toHex().toUpper() + '}';
        i += length;
    }
    return name;
}

Result<void> checkSavedName(const QByteArray &number, const fs::NameRules &rules)
{
    if (number == "." || number == "..")
        return Failure(
            QStringLiteral("ファイル名「%1」は保存ファイルの名前にできません").arg(QString::fromLatin1(number)));
    if (const QString refused = refusedCharacters(number, rules); !refused.isEmpty())
        return Failure(
            QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（%1）があり保存できません。取り除いてください")
                .arg(QStringList(refused.begin(), refused.end()).join(u'、')));
    if (!isPlainFileName(number, rules))
        return Failure(
            QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。"
                           "取り除いてください"));
    const qsizetype longest = std::max<qsizetype>(rules.longest - kNameAdded, 0);
    if (fs::nameLength(codec::decode(fileNameOfNumber(number, rules))) > longest) {
        const qsizetype fullWidth = fs::nameLength(QStringLiteral("あ"));
        return Failure(QStringLiteral("ファイル名が長すぎて保存できません。半角%1文字（全角%2文字）以内にしてください")
                           .arg(longest)
                           .arg(longest / fullWidth));
    }
    return {};
}

Result<QStringList> saveLetterFile(const LetterFileSave &save)
{
    // Only the last folder is made.
    const fs::Status folder = fs::statusOf(save.folder, true);
    if (folder.kind == NameKind::Absent) {
        if (fs::makeFolder(save.folder) != fs::Failure::None)
            return Failure(folderNotCreatedMessage());
        fs::syncFolder(fs::folderOf(save.folder));
    } else if (folder.kind != NameKind::Folder) {
        return Failure(folderNotCreatedMessage());
    }

    QStringList notes;
    if (const Result<void> done = saveUnderLock(save, notes); !done)
        return done.failure();

    if (!save.handedOverFile.isEmpty() && !isLetterOfFolder(save.handedOverFile, save.folder, save.path)
        && fs::removeName(save.handedOverFile) != fs::Failure::None)
        notes << tempNotDeletedMessage();
    return notes;
}

} // namespace mirelo
