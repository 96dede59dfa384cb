#include "app/driver/ScriptFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace {

// Why a file of this type is not read as a script; null when it may be read.
const char* Refusal(mode_t mode) {
    if (S_ISREG(mode) || S_ISFIFO(mode)) return nullptr;
    if (S_ISDIR(mode)) return "is a folder, not a script";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a script";
    if (S_ISSOCK(mode)) return "is a socket, not a script";
    return "is not a file";
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string* text, std::string* why) {
    auto fail = [&](const std::string& reason) {
        *why = "script '" + path + "' " + reason;
        return false;
    };
    // Looked at before it is opened: opening some devices already does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (const char* no = Refusal(st.st_mode)) return fail(no);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    // The name may have been pointed elsewhere between the look and the open.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return fail("cannot be read");
    }
    if (const char* no = Refusal(st.st_mode)) {
        ::close(fd);
        return fail(no);
    }
    text->clear();
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return fail(std::string("cannot be read: ") + std::strerror(e));
        }
        text->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace hv
