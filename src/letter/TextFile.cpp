/*
 * Reads a regular file into memory under a size bound and puts a failure into words. The outcome
 * of opening is translated into a ReadFailure, and each later step gives back either the complete
 * bytes or none with a reason, so a caller never gets part of a file.
 */
#include "letter/TextFile.h"

#include "files/FileSystem.h"
#include "letter/ReadLimits.h"

#include <QFile>

namespace mirelo {

namespace {

ReadFailure openRegularFile(QFile &file, const QString &path)
{
    switch (fs::openRegularFile(file, path)) {
    case fs::Failure::None: return ReadFailure::None;
    case fs::Failure::Absent: return ReadFailure::Missing;
    case fs::Failure::NotRegular:
    case fs::Failure::IsFolder: return ReadFailure::NotRegular;
    default: return ReadFailure::Unreadable;
    }
}

} // namespace

FileContent readWholeFile(const QString &path)
{
    if (path.isEmpty())
        return {{}, ReadFailure::Missing};
    QFile file;
    if (const ReadFailure failure = openRegularFile(file, path); failure != ReadFailure::None)
        return {{}, failure};
    if (file.size() > kMaxReadFileSize)
        return {{}, ReadFailure::TooLarge};
    // Read in pieces, not with one buffer of the bound's size: the file may
    // grow after its size was taken (or report none), and reading stops
    // once it passes the bound.
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray data;
    data.reserve(file.size());
    // A file of exactly kMaxReadFileSize bytes passes this test once more and reads an empty
    // chunk. A longer one ends at most 65536 bytes over, which the size check after the loop turns
    // into TooLarge.
    while (data.size() <= kMaxReadFileSize) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
    // An empty chunk can mean the end or a read error; without this check a file cut short would
    // pass as whole.
    if (file.error() != QFileDevice::NoError)
        return {{}, ReadFailure::Unreadable};
    if (data.size() > kMaxReadFileSize)
        return {{}, ReadFailure::TooLarge};
    return {data, ReadFailure::None};
}

QString readFailureText(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::None: break;
    case ReadFailure::Missing: return QStringLiteral("ファイルがありません");
    case ReadFailure::NotRegular: return QStringLiteral("通常のファイルではありません");
    case ReadFailure::TooLarge: return QStringLiteral("ファイルが大きすぎます（8 MBまで）");
    case ReadFailure::Unreadable: return QStringLiteral("ファイルを読めません");
    }
    return {};
}

} // namespace mirelo
