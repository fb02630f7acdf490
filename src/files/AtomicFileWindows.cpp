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
#include <memory>

#include <windows.h>

#include <sddl.h>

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

// The user this process runs as, as a SID string ("S-1-5-21-...").
std::wstring currentUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<char[]> buffer(new char[size]);
    std::wstring sid;
    LPWSTR text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.get(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.get())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// A file for its user alone, as mode 0600 is: a protected DACL that grants
// the user everything and nobody else anything, nothing inherited from the
// folder (Everyone, Users).
class OwnerOnly {
public:
    OwnerOnly()
    {
        const std::wstring sid = currentUserSid();
        if (sid.empty())
            return;
        const std::wstring sddl = L"D:P(A;;FA;;;" + sid + L")";
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &m_descriptor,
                                                                 nullptr)) {
            m_attributes.nLength = sizeof m_attributes;
            m_attributes.lpSecurityDescriptor = m_descriptor;
            m_attributes.bInheritHandle = FALSE;
        }
    }
    ~OwnerOnly()
    {
        if (m_descriptor)
            LocalFree(m_descriptor);
    }
    OwnerOnly(const OwnerOnly &) = delete;
    OwnerOnly &operator=(const OwnerOnly &) = delete;

    SECURITY_ATTRIBUTES *attributes() { return m_descriptor ? &m_attributes : nullptr; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace

bool AtomicFile::open()
{
    Q_ASSERT_X(m_fd < 0, "AtomicFile::open", "opened twice");
    const bool randomName = m_givenTemporaryPath.isEmpty();
    OwnerOnly ownerOnly;
    if (isPrivate() && !ownerOnly.attributes()) {
        m_failure = fs::Failure::Other; // never a private file open to the folder's readers
        return false;
    }
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString temporary = randomName ? randomTemporaryPath(m_path) : m_givenTemporaryPath;
        // Without isPrivate() the file takes the folder's ACL, as a new file
        // of the folder does.
        const HANDLE h =
            CreateFileW(win::path(temporary).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                        isPrivate() ? ownerOnly.attributes() : nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
