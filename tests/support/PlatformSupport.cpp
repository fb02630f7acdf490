#include "support/PlatformSupport.h"

#include <QDir>
#include <QFile>

#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mirelo::test {

#ifdef Q_OS_WIN

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool makeSymbolicLink(const QString &target, const QString &link)
{
    // Without an administrator's rights only in Developer Mode. Wine 8
    // answers that it made the link and makes nothing: the link is looked for.
    constexpr DWORD kUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    const std::wstring name = QDir::toNativeSeparators(link).toStdWString();
    if (!CreateSymbolicLinkW(name.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(), kUnprivileged))
        return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

#else

bool underWine()
{
    return false;
}

bool makeSymbolicLink(const QString &target, const QString &link)
{
    return QFile::link(target, link);
}

#endif

} // namespace mirelo::test
