#include "support/TestPlatform.h"
#include "support/TestPlatformProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <windows.h>

#include <optional>

namespace mirelo::test {

namespace {

// Wine's own conversions between its drive paths and the host's Unix paths,
// exported by its kernel32 alone; the strings they give are on the process heap.
using UnixFileName = char *(__cdecl *)(const wchar_t *);
using DosFileName = wchar_t *(__cdecl *)(const char *);

template <typename F> F wineExport(const char *name)
{
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::optional<QString> unixPath(const QString &path)
{
    static const auto convert = wineExport<UnixFileName>("wine_get_unix_file_name");
    char *unix = convert ? convert(reinterpret_cast<const wchar_t *>(path.utf16())) : nullptr;
    if (!unix)
        return std::nullopt;
    const QString converted = QString::fromUtf8(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return converted;
}

std::optional<QString> dosPath(const QString &unixPath)
{
    static const auto convert = wineExport<DosFileName>("wine_get_dos_file_name");
    wchar_t *dos = convert ? convert(unixPath.toUtf8().constData()) : nullptr;
    if (!dos)
        return std::nullopt;
    const QString converted = QString::fromWCharArray(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return converted;
}

// A Unix program Wine starts runs beside the Windows one: Wine neither waits
// for it nor hands on its exit status. So a shell of the host runs the tool
// (found on the host's PATH, which Wine gives Unix programs) and writes its
// status into a file when it has ended; the test program waits for that file.
constexpr char kReportStatus[] =
    R"(status=$1; shift; "$@" 2>"$status.err"; echo $? >"$status.part"; mv "$status.part" "$status")";
constexpr int kToolLimitMs = 120000;

Result<void> runHostToolUnderWine(const QString &tool, const QString &package, const QStringList &arguments,
                                  const QStringList &files)
{
    const std::optional<QString> shell = dosPath(QStringLiteral("/bin/sh"));
    QTemporaryDir dir;
    const std::optional<QString> status = unixPath(dir.filePath(QStringLiteral("status")));
    if (!shell || !status || !dir.isValid())
        return Failure(QStringLiteral("Wine gave no Unix path for /bin/sh or %1").arg(dir.path()));
    QStringList toolCommand = QStringList{tool} + arguments;
    for (const QString &file : files) {
        const std::optional<QString> path = unixPath(file);
        if (!path)
            return Failure(QStringLiteral("Wine gave no Unix path for %1").arg(file));
        toolCommand << *path;
    }
    const QStringList shellCommand =
        QStringList{QStringLiteral("-c"), QString::fromLatin1(kReportStatus), QStringLiteral("sh"), *status}
        + toolCommand;
    if (Result<void> started = runToolProcess(*shell, shellCommand); !started)
        return started;

    QFile done(dir.filePath(QStringLiteral("status")));
    const QDeadlineTimer limit(kToolLimitMs);
    while (!done.exists()) {
        if (limit.hasExpired())
            return Failure(QStringLiteral("%1 (on the host) did not end within %2 s")
                               .arg(toolCommand.join(u' '))
                               .arg(kToolLimitMs / 1000));
        QThread::msleep(10);
    }
    if (!done.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("%1 (on the host) left no status to read").arg(toolCommand.join(u' ')));
    const int exitCode = done.readAll().trimmed().toInt();
    QFile errors(dir.filePath(QStringLiteral("status.err")));
    const QString said = errors.open(QIODevice::ReadOnly) ? QString::fromUtf8(errors.readAll()).trimmed() : QString();
    if (exitCode == 127)
        return Failure(
            QStringLiteral("%1 is not installed on the machine Wine runs on: it comes with %2").arg(tool, package));
    if (exitCode != 0)
        return Failure(QStringLiteral("%1 (on the host) ended with status %2: %3")
                           .arg(toolCommand.join(u' '))
                           .arg(exitCode)
                           .arg(said));
    return {};
}

} // namespace

bool makeSymbolicLink(const QString &target, const QString &link)
{
    // QFile::link makes a shell shortcut (a .lnk file) on Windows, which the
    // file system does not follow. Without the right to make links, Windows
    // makes one where Developer Mode is on.
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    const DWORD flags =
        (QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (!CreateSymbolicLinkW(from.c_str(), to.c_str(), flags))
        return false;
    // Wine 8 answers success and makes nothing.
    const DWORD attributes = GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

Result<void> runPdftotext(const QStringList &options, const QString &pdfPath, const QString &textPath)
{
    // Under Wine, the Linux pdftotext of the build machine reads the PDF the
    // Windows program wrote.
    if (underWine())
        return runHostToolUnderWine(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils"), options,
                                    {pdfPath, textPath});
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty())
        return Failure(QStringLiteral("pdftotext.exe is not on PATH: it comes with poppler for Windows"));
    return runToolProcess(program,
                          options + QStringList{QDir::toNativeSeparators(pdfPath), QDir::toNativeSeparators(textPath)});
}

} // namespace mirelo::test
