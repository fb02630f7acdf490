#include "saved/SaveFolder.h"

#include "files/AtomicFile.h"
#include "letter/Cp932.h"
#include "files/FileSystem.h"
#include "files/FolderLock.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "letter/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace mirelo {

namespace {

// The longest name a folder takes, in bytes of the file system's encoding.
constexpr qsizetype kNameMax = 255;
// The most the save adds to a number: "-1231" and ".mrl" for the letter, and
// ".20101231-1000" when it is moved aside (its temporary name,
// ".<letter>.mirelo-tmp", adds one byte less).
constexpr qsizetype kNameAdded = 5 + 14 + 4;
constexpr qsizetype kMaxNumberBytes = kNameMax - kNameAdded;
constexpr int kMaxAsideNumber = 1000;
// A save holds the lock for a moment; one that holds it this long is stuck.
constexpr std::chrono::seconds kLockWait{10};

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

// Moves the name `path` aside under a name that keeps the patient's prefix,
// so the open dialog still lists it, and adds the date it was written with
// the year (123-111.20261101.mrl, then 123-111.20261101-2.mrl and so on).
// Never replaces a name: Exists when none is left. The name is moved, never
// what a link points at; `aside` is given the name it took.
fs::Failure moveAside(const QString &path, const QDate &written, QString &aside)
{
    const QString extension = u'.' + savedLetterExtension();
    QString stem = path;
    if (stem.endsWith(extension))
        stem.chop(extension.size());
    const QString base = stem + u'.' + written.toString(QStringLiteral("yyyyMMdd"));
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        aside = n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
        if (const fs::Failure f = fs::renameNoReplace(path, aside); f != fs::Failure::Exists)
            return f;
    }
    return fs::Failure::Exists;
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

// The save itself, under the folder's lock: gives its failure's message, or
// an empty text. `placement` learns what became of the letter under today's
// name.
QString saveUnderLock(const LetterFileSave &save, LetterPlacement &placement)
{
    const QString name = QFileInfo(save.path).fileName();
    FolderLock lock(folderLockPath(save.path), kLockWait);
    switch (lock.state()) {
    case FolderLock::State::Held: break;
    case FolderLock::State::Busy: return busyMessage();
    case FolderLock::State::LeftBehind: return lockLeftMessage(lock.path());
    case FolderLock::State::Failed:
        return lock.failure() == fs::Failure::NoPermission || lock.failure() == fs::Failure::NoSpace
                   ? messageFor(lock.failure(), save.folder)
                   : lockNotMadeMessage(lock.path());
    }

    // A temporary file a killed save left under this letter's name: no other
    // save runs while the lock is held.
    const QString temporary = savingTemporaryPath(save.path);
    if (const fs::Failure f = fs::removeName(temporary); f != fs::Failure::None && f != fs::Failure::Absent)
        return messageFor(f, save.folder);

    const fs::Status current = fs::statusOf(save.path);
    if (current.failure != fs::Failure::None)
        return dateUnknownMessage(name);
    if (current.kind == NameKind::Folder)
        return nameIsFolderMessage(name);

    // The new letter is whole on disk before anything under today's name
    // moves.
    AtomicFile file(save.path, temporary);
    if (!file.open() || !file.write(save.bytes) || !file.finish())
        return messageFor(file.failure(), save.folder);

    // The name holds no year, and month and day run together (1 November
    // and 11 January both give 111), so today's name may belong to a letter
    // of another day: that one is moved aside, never replaced. Anything
    // under today's name that is not a regular file (a link, a FIFO) is
    // moved aside the same way, dated today, so the save never writes
    // through a link.
    bool replacing = false;
    if (current.kind != NameKind::Absent) {
        const QDate written = current.kind == NameKind::RegularFile ? current.modified.date() : save.today;
        if (!written.isValid())
            return dateUnknownMessage(name);
        replacing = current.kind == NameKind::RegularFile && written == save.today && save.replaceTodays;
        if (!replacing) {
            QString aside;
            const fs::Failure f = moveAside(save.path, written, aside);
            if (f == fs::Failure::Exists)
                return noAsideNameMessage(name);
            if (f != fs::Failure::None)
                return messageFor(f, save.folder);
            placement.movedAside = aside;
        }
    }
    placement.replaced = replacing;
    if (!file.commit(replacing ? AtomicFile::Replace::Yes : AtomicFile::Replace::No))
        return messageFor(file.failure(), save.folder);
    return QString();
}

} // namespace

QString folderLockPath(const QString &pathInFolder)
{
    return sibling(pathInFolder, u'.' + programName() + QStringLiteral(".lock"));
}

QString savedLetterNotWrittenMessage()
{
    return QStringLiteral("保存ファイルに書き込めません");
}

QByteArray fileNameOfNumber(const QByteArray &number)
{
    QByteArray name;
    name.reserve(number.size());
    for (qsizetype i = 0; i < number.size();) {
        const qsizetype length = cp932::charLength(number, i);
        const QByteArray character = number.sliced(i, length);
        if (codec::encode(codec::decode(character)).bytes == character)
            name += character;
        else
            name += '{' + character.toHex().toUpper() + '}';
        i += length;
    }
    return name;
}

QString savedNameProblem(const QByteArray &number)
{
    if (number == "." || number == "..")
        return QStringLiteral("ファイル名「%1」は保存ファイルの名前にできません").arg(QString::fromLatin1(number));
    if (!isPlainFileName(number))
        return QStringLiteral("ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。"
                              "取り除いてください");
    if (QFile::encodeName(codec::decode(fileNameOfNumber(number))).size() > kMaxNumberBytes) {
        const qsizetype fullWidth = QFile::encodeName(QStringLiteral("あ")).size();
        return QStringLiteral("ファイル名が長すぎて保存できません。半角%1文字（全角%2文字）以内にしてください")
            .arg(kMaxNumberBytes)
            .arg(kMaxNumberBytes / fullWidth);
    }
    return QString();
}

SaveOutcome saveLetterFile(const LetterFileSave &save, LetterPlacement *placement)
{
    SaveOutcome outcome;
    // Only the last folder is made.
    const fs::Status folder = fs::statusOf(save.folder, true);
    if (folder.kind == NameKind::Absent) {
        if (fs::makeFolder(save.folder) != fs::Failure::None) {
            outcome.messages << folderNotCreatedMessage();
            return outcome;
        }
        fs::syncFolder(fs::folderOf(save.folder));
    } else if (folder.kind != NameKind::Folder) {
        outcome.messages << folderNotCreatedMessage();
        return outcome;
    }

    LetterPlacement placed;
    if (const QString failure = saveUnderLock(save, placed); !failure.isEmpty()) {
        outcome.messages << failure;
        return outcome;
    }
    outcome.saved = true;
    if (placement)
        *placement = placed;

    if (!save.handedOverFile.isEmpty() && !isLetterOfFolder(save.handedOverFile, save.folder, save.path)
        && fs::removeName(save.handedOverFile) != fs::Failure::None)
        outcome.messages << tempNotDeletedMessage();
    return outcome;
}

} // namespace mirelo
