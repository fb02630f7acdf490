// The ACL of a new file of the program's (files/WindowsFiles.h).

#include "files/WindowsFiles.h"

namespace mirelo::win {

namespace {

// Whoever reaches a folder without an account of the machine or its domain:
// Everyone, anonymous logons and guests.
bool isWorld(PSID sid)
{
    return IsWellKnownSid(sid, WinWorldSid) || IsWellKnownSid(sid, WinAnonymousSid)
           || IsWellKnownSid(sid, WinBuiltinGuestsSid);
}

} // namespace

PSID currentUser(std::vector<char> &buffer)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.assign(size, '\0');
    const bool read = size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    return read ? reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid : nullptr;
}

std::vector<char> newFileAcl(PSID user, const ACL *folderAcl)
{
    const DWORD count = folderAcl ? folderAcl->AceCount : 0;
    std::vector<char> buffer(sizeof(ACL) + (count + 1) * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE));
    const auto acl = reinterpret_cast<PACL>(buffer.data());
    if (!InitializeAcl(acl, DWORD(buffer.size()), ACL_REVISION))
        return {};
    GENERIC_MAPPING file{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    for (DWORD i = 0; i < count; ++i) {
        void *ace = nullptr;
        if (!GetAce(const_cast<PACL>(folderAcl), i, &ace))
            return {};
        // Allowed and denied entries share one shape; the folder's other
        // kinds (object and callback entries) are no file's.
        const auto *given = static_cast<const ACCESS_ALLOWED_ACE *>(ace);
        const BYTE type = given->Header.AceType;
        if ((type != ACCESS_ALLOWED_ACE_TYPE && type != ACCESS_DENIED_ACE_TYPE)
            || !(given->Header.AceFlags & OBJECT_INHERIT_ACE))
            continue;
        PSID sid = const_cast<DWORD *>(&given->SidStart);
        if (IsWellKnownSid(sid, WinCreatorOwnerSid))
            sid = user;
        else if (IsWellKnownSid(sid, WinCreatorGroupSid) || (type == ACCESS_ALLOWED_ACE_TYPE && isWorld(sid)))
            continue;
        ACCESS_MASK mask = given->Mask;
        MapGenericMask(&mask, &file);
        const bool added = type == ACCESS_ALLOWED_ACE_TYPE ? AddAccessAllowedAceEx(acl, ACL_REVISION, 0, mask, sid)
                                                           : AddAccessDeniedAceEx(acl, ACL_REVISION, 0, mask, sid);
        if (!added)
            return {};
    }
    if (!AddAccessAllowedAceEx(acl, ACL_REVISION, 0, FILE_ALL_ACCESS, user))
        return {};
    return buffer;
}

} // namespace mirelo::win
