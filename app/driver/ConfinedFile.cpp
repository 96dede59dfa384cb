/*
 * Writes bytes to a file below a base folder, working from open folder descriptors instead of full
 * paths. Each step down is taken relative to the folder just reached, so renaming or swapping a
 * folder higher up cannot redirect the later steps. The target is checked, a temporary file is
 * filled and synced, the target is checked again, and only then does the rename happen. Failures
 * after the temporary file exists remove it, and the reason goes to `why`.
 */
#include "app/driver/ConfinedFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    // A negative value means there is nothing to close. The folder walk replaces this value as it
    // descends.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    // With a copy, two destructors would close the same number, which might by then belong to
    // another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Must run before another system call can overwrite errno, so the failure paths below build their
// message first and unlink afterwards.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// write may take fewer bytes than offered: if 4096 of 10000 are taken, the loop goes on with the
// remaining 5904. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteConfinedFile(const std::filesystem::path& base, const std::filesystem::path& relative, std::string_view bytes,
                       std::string* why) {
    std::vector<std::string> parts;
    for (const auto& part : relative) parts.push_back(part.string());
    if (relative.empty() || relative.has_root_path() || parts.empty()) {
        *why = "'" + relative.string() + "' is not a path inside the folder";
        return false;
    }
    for (const auto& p : parts) {
        // A trailing slash, as in "shots/", gives an empty last part and is refused here, as it
        // names no file.
        if (p.empty() || p == "." || p == "..") {
            *why = "'" + relative.string() + "' is not a path inside the folder";
            return false;
        }
    }
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the open below fails and
    // reports why.
    std::filesystem::create_directories(base, ec);
    Fd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        *why = Errno("cannot open the folder " + base.string());
        return false;
    }
    // Down to the target's folder, one name at a time, never through a link.
    const std::string name = parts.back();
    std::string walked;
    // Stops before the last part, which is the file name: "a/b/c.png" walks a and b, and a bare
    // "c.png" skips the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        walked += parts[i] + "/";
        // EEXIST also comes back for a file or a link of that name; the openat below tells those
        // from a folder.
        if (::mkdirat(dir.fd, parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
            *why = Errno("cannot make the folder " + walked);
            return false;
        }
        const int next = ::openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            *why = errno == ELOOP || errno == ENOTDIR ? walked + " is not a folder (a link or a file)"
                                                      : Errno("cannot open the folder " + walked);
            return false;
        }
        ::close(dir.fd);
        // The old descriptor is already closed, so `dir` now owns the new one and closes it at the
        // end.
        dir.fd = next;
    }
    // True means stop, with `why` already set. A missing target and an existing regular file both
    // give false.
    auto refuseTarget = [&] {
        struct stat st {};
        if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;  // not there yet
        if (S_ISREG(st.st_mode)) return false;
        *why = relative.string() + " exists and is not a plain file" +
               (S_ISLNK(st.st_mode) ? " (a link); it was left as it is" : "; it was left as it is");
        return true;
    };
    if (refuseTarget()) return false;

    std::random_device rd;
    std::string temp;
    int fd = -1;
    // Only a name already taken leads to another try, with a new random number; other errors end
    // the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
        fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        *why = Errno("cannot make a temporary file for " + relative.string());
        return false;
    }
    Fd file(fd);
    // The sync comes before the rename, so that after a crash the final name does not stand for
    // half-written content.
    const bool written = WriteAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    if (!written) {
        *why = Errno("cannot write " + relative.string());
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    // Looked at again just before the rename: the rename itself replaces a link, never
    // what it points at, so a link planted in between is all that can be lost.
    if (refuseTarget()) {
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    // The rename replaces an existing regular file in one step, so a reader sees the old content
    // or the new.
    if (::renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0) {
        *why = Errno("cannot put " + relative.string() + " in place");
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    ::fsync(dir.fd);
    return true;
}

}  // namespace hv
