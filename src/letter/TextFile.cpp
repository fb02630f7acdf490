#include "letter/TextFile.h"

#include "letter/ReadLimits.h"

#include <QFile>
#include <QFileInfo>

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
bool openRegularFile(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Reads of a regular file never block; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file;
    if (!openRegularFile(file, path) || file.size() > kMaxReadFileSize)
        return std::nullopt;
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
    if (file.error() != QFileDevice::NoError || data.size() > kMaxReadFileSize)
        return std::nullopt;
    return data;
}

} // namespace mirelo
