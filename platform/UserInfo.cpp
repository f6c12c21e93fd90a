// Login name through the password database (then the environment), GUIDs from /dev/urandom.
#include "platform/UserInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Tries three sources in turn and stops at the first non-empty name; when it returns false, name
// keeps its old value.
bool logonUserName(std::string& name) {
    // Holds the strings that entry points to, so it must outlive the copy into name below.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != 0) {
        name = found->pw_name;
        return true;
    }
    char login[256] = {};
    if (::getlogin_r(login, sizeof(login)) == 0 && login[0] != 0) {
        name = login;
        return true;
    }
    const char* user = std::getenv("USER");
    if (user != nullptr && user[0] != 0) {
        name = user;
        return true;
    }
    return false;
}

bool createGuid(GUID& guid) {
    uint8_t bytes[16];
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    size_t got = 0;
    // A read may be interrupted or deliver fewer bytes than asked, so the loop carries on from
    // got.
    while (got < sizeof(bytes)) {
        const ssize_t n = ::read(fd, bytes + got, sizeof(bytes) - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // guid is written only after all 16 bytes have arrived.
    if (got != sizeof(bytes)) {
        return false;
    }
    std::memcpy(&guid, bytes, sizeof(guid));
    // Version 4 and the RFC 4122 variant, as random GUIDs of the system carry them.
    guid.Data3 = static_cast<uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);
    // Only the top two bits change: 0xFF becomes 0xBF.
    guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
    return true;
}

} // namespace platform
