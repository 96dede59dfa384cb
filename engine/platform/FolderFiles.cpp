#include "engine/platform/FolderFiles.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

FolderFiles::ListResult FolderFiles::ForEachEntryVia(const std::filesystem::path& folder, EntryFn each, void* context) {
    // The folder's records read straight into a buffer on the stack: the directory stream
    // would ask for the folder's type and allocate a buffer of its own first.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Only a folder that is there but may not be read is told apart from no folder.
        std::error_code ec;
        return errno != ENOENT && errno != ENOTDIR && std::filesystem::is_directory(folder, ec)
                   ? ListResult::CutShort
                   : ListResult::NotAFolder;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    alignas(struct dirent64) char buffer[16384];
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ListResult::CutShort;
        if (n == 0) return ListResult::Done;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            bool regular = d->d_type == DT_REG;
            if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
                // The type of what a link points at, or of an entry the listing leaves untyped.
                struct stat st {};
                regular = ::fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            each(context, std::string_view(name), regular);
        }
    }
}

bool FolderFiles::List(const std::filesystem::path& folder, std::vector<Entry>& out) {
    return ForEachEntry(folder, [&](std::string_view name, bool regular) {
               out.push_back(Entry{std::string(name), regular});
           }) == ListResult::Done;
}

FolderFiles::ReadResult FolderFiles::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that is there but cannot be opened (its permissions) is told apart from
        // one that is not there at all.
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec) ? ReadResult::CannotOpen : ReadResult::Missing;
    }
    return ReadOpened(fd, maxBytes, out);
}

FolderFiles::ReadResult FolderFiles::ReadOpened(int fd, std::size_t maxBytes, std::string& out) {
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

FolderFiles::Folder::Folder(const std::filesystem::path& folder)
    : path_(folder), fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

FolderFiles::Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

FolderFiles::ReadResult FolderFiles::Folder::Read(const std::string& relative, std::size_t maxBytes,
                                                  std::string& out) const {
    if (fd_ < 0) return FolderFiles::Read(path_ / relative, maxBytes, out);
    const int fd = ::openat(fd_, relative.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path_ / relative, ec) ? ReadResult::CannotOpen : ReadResult::Missing;
    }
    return ReadOpened(fd, maxBytes, out);
}

}  // namespace hv
