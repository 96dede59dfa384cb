#include "engine/platform/FolderFiles.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

bool FolderFiles::List(const std::filesystem::path& folder, std::vector<Entry>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        bool regular = d->d_type == DT_REG;
        if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            // The type of what a link points at, or of an entry the listing leaves untyped.
            struct stat st {};
            regular = ::fstatat(fd, d->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        out.push_back(Entry{d->d_name, regular});
        errno = 0;
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    return ok;
}

FolderFiles::ReadResult FolderFiles::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that is there but cannot be opened (its permissions) is told apart from
        // one that is not there at all.
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec) ? ReadResult::CannotOpen : ReadResult::Missing;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ReadResult::CannotRead;
    if (!S_ISREG(st.st_mode)) return ReadResult::Missing;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) return ReadResult::TooLarge;
    // A buffer that must grow copies nothing of the last file; one large enough keeps its
    // length, so only bytes it never held are cleared before the read overwrites them.
    if (size > out.capacity()) {
        out.clear();
        out.reserve(static_cast<std::size_t>(size));
    }
    out.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadResult::CannotRead;
        if (n == 0) break;  // the file shrank while being read: keep what there was
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return ReadResult::Ok;
}

}  // namespace hv
