#include "letter/TextFile.h"

#include "letter/ReadLimits.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirelo {

namespace {

// Opens the file for reading only when it is a regular file. On Unix the file
// is opened without blocking (opening a FIFO with no writer would wait
// forever) and its kind is checked on the open descriptor, so nothing can
// swap a FIFO in between the check and the open.
ReadFailure openRegularFile(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
               : errno == EISDIR                   ? ReadFailure::NotRegular
                                                   : ReadFailure::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadFailure::NotRegular;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadFailure::Unreadable;
    }
    return ReadFailure::None;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return ReadFailure::Missing;
    if (!info.isFile())
        return ReadFailure::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? ReadFailure::None : ReadFailure::Unreadable;
#endif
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
    while (data.size() <= kMaxReadFileSize) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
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
