#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mirelo::test {

QByteArray sj(const QString &text)
{
    const Result<QByteArray> encoded = codec::encode(text);
    if (!encoded)
        qFatal("test text holds characters CP932 cannot hold: %s", qUtf8Printable(codec::unencodable(text)));
    return *encoded;
}

bool copyDemoClinic(const QString &folder)
{
    const QString from = QString::fromUtf8(MIRELO_SOURCE_DIR) + QStringLiteral("/examples/clinic");
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = QDir(folder).filePath(QDir(from).relativeFilePath(source));
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(source, copy))
            return false;
    }
    return true;
}

bool makeSymbolicLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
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
#else
    return QFile::link(target, link);
#endif
}

bool underWine()
{
#ifdef Q_OS_WIN
    // Wine's ntdll has a function of its own that Windows' lacks.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace mirelo::test
