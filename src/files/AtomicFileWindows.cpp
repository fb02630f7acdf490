// The atomic file through the Win32 calls: the temporary made new
// (CREATE_NEW, never through a name that exists), flushed to the disk
// (FlushFileBuffers) and put in place by MoveFileExW, with or without
// MOVEFILE_REPLACE_EXISTING, always with MOVEFILE_WRITE_THROUGH.
//
// A writer holds its temporary open without FILE_SHARE_DELETE, so no other
// process can remove it meanwhile: a temporary that can be removed is one a
// killed writer left.

#include "files/AtomicFile.h"

#include "files/AtomicFileNames.h"
#include "files/WindowsFiles.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <optional>
#include <vector>

#include <windows.h>

#include <aclapi.h>

namespace mirelo {

namespace {

fs::Failure lastFailure()
{
    return fs::failureOfWindowsError(GetLastError());
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The security a new file is made with (win::newFileAcl), in a protected
// DACL: the folder's entries never come back to it by inheritance. For a
// file of the folder's group the folder's DACL is read; a folder whose DACL
// cannot be read gives a file for the user alone: narrower, never wider.
class NewFileSecurity {
public:
    NewFileSecurity(const QString &folder, bool forTheFolder)
    {
        std::vector<char> userBuffer;
        const PSID user = win::currentUser(userBuffer);
        if (!user)
            return;
        PACL folderAcl = nullptr;
        PSECURITY_DESCRIPTOR folderDescriptor = nullptr;
        if (forTheFolder
            && GetNamedSecurityInfoW(win::path(folder).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                     nullptr, &folderAcl, nullptr, &folderDescriptor)
                   != ERROR_SUCCESS)
            folderAcl = nullptr;
        m_acl = win::newFileAcl(user, folderAcl);
        if (folderDescriptor)
            LocalFree(folderDescriptor);
        if (!m_acl.empty() && InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION)
            && SetSecurityDescriptorDacl(&m_descriptor, TRUE, reinterpret_cast<PACL>(m_acl.data()), FALSE)
            && SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
            m_attributes.nLength = sizeof m_attributes;
            m_attributes.lpSecurityDescriptor = &m_descriptor;
            m_attributes.bInheritHandle = FALSE;
        }
    }

    // Null when it could not be built.
    SECURITY_ATTRIBUTES *attributes() { return m_attributes.nLength ? &m_attributes : nullptr; }

private:
    std::vector<char> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace

bool AtomicFile::open()
{
    Q_ASSERT_X(m_fd < 0, "AtomicFile::open", "opened twice");
    const bool randomName = m_givenTemporaryPath.isEmpty();
    // A file the caller gives an access has an ACL of its own; any other
    // takes the folder's, as a new file of the folder does.
    std::optional<NewFileSecurity> security;
    if (m_access) {
        security.emplace(fs::folderOf(m_path), (m_access->mode & 070) != 0);
        if (!security->attributes()) {
            m_failure = fs::Failure::Other; // never a file for some open to all
            return false;
        }
    }
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString temporary = randomName ? randomTemporaryPath(m_path) : m_givenTemporaryPath;
        const HANDLE h =
            CreateFileW(win::path(temporary).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                        security ? security->attributes() : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
            if (m_fd < 0) {
                CloseHandle(h);
                DeleteFileW(win::path(temporary).c_str());
                m_failure = fs::Failure::Other;
                return false;
            }
            m_temporaryPath = temporary;
            break;
        }
        m_failure = lastFailure();
        if (m_failure != fs::Failure::Exists || !randomName)
            return false;
    }
    return m_fd >= 0;
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (m_fd < 0 || m_failed || m_finished)
        return false;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 30));
        if (!WriteFile(handleOf(m_fd), data, chunk, &n, nullptr) || n == 0) {
            m_failure = n == 0 && GetLastError() == ERROR_SUCCESS ? fs::Failure::Other : lastFailure();
            m_failed = true;
            return false;
        }
        data += n;
        left -= n;
        m_written += n;
    }
    return true;
}

bool AtomicFile::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0 || m_failed)
        return fail(m_failure == fs::Failure::None ? fs::Failure::Other : m_failure);
    // A file server may report a write it could not keep only now; the size
    // on disk must be what was written.
    if (!FlushFileBuffers(handleOf(m_fd)))
        return fail(lastFailure());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(m_fd), &size) || size.QuadPart != m_written)
        return fail(fs::Failure::Other);
    m_finished = true;
    return true;
}

bool AtomicFile::commit(Replace replace)
{
    if (!finish())
        return false;
    // The handle shares no deletion, so it is closed before the move.
    const bool closed = _close(m_fd) == 0;
    m_fd = -1;
    if (!closed)
        return fail(fs::Failure::Other);
    const fs::Failure renamed = replace == Replace::Yes ? fs::renameReplacing(m_temporaryPath, m_path)
                                                        : fs::renameNoReplace(m_temporaryPath, m_path);
    if (renamed != fs::Failure::None)
        return fail(renamed);
    m_temporaryPath.clear();
    m_failure = fs::Failure::None;
    return true;
}

void AtomicFile::drop()
{
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
    if (!m_temporaryPath.isEmpty())
        DeleteFileW(win::path(m_temporaryPath).c_str());
    m_temporaryPath.clear();
}

void removeLeftTemporaryFiles(const QString &path)
{
    for (const QString &name : randomTemporaryFiles(path)) {
        // A running writer holds its file open without sharing deletion:
        // removing it fails, and it stays.
        const std::wstring candidate = win::path(name);
        const DWORD a = GetFileAttributesW(candidate.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
            DeleteFileW(candidate.c_str());
    }
}

} // namespace mirelo
