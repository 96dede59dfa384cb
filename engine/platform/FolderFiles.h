#pragma once
// Reading a folder's listing and a whole file with the system's own calls. The library's
// directory iterator builds a path object (and splits it) for every entry, a few thousand
// instructions each, and reading a file through a stream after asking for its type and
// size walks the path three times; content loading does both at every start.
//
// FolderFiles has no state: each call opens, reads and closes what it is given.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hv {

class FolderFiles {
public:
    struct Entry {
        std::string name;  // the file name alone
        bool regular;      // a regular file, or a link to one
    };

    // The entries of `folder` ("." and ".." left out), in no set order. False when the
    // folder cannot be listed.
    static bool List(const std::filesystem::path& folder, std::vector<Entry>& out);

    // The same listing handed to `each(name, regular)` entry by entry, the name valid only
    // during the call: a caller that keeps a few names, or keeps them its own way, needs
    // no string per entry. NotAFolder: `folder` is not there or is not a folder (nothing
    // listed); CutShort: it is one, but could not be listed to its end (what was read has
    // been handed on).
    enum class ListResult { Done, NotAFolder, CutShort };
    template <class Each>
    static ListResult ForEachEntry(const std::filesystem::path& folder, Each&& each) {
        return ForEachEntryVia(
            folder,
            [](void* context, std::string_view name, bool regular) {
                (*static_cast<std::remove_reference_t<Each>*>(context))(name, regular);
            },
            &each);
    }

    enum class ReadResult { Ok, Missing, CannotOpen, TooLarge, CannotRead };
    // The whole of `file` into `out` (its buffer reused). Missing: not there or not a
    // regular file; TooLarge: more than maxBytes (nothing read).
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);

    // A folder held open, whose files are read by their paths within it: each open then
    // walks only that path, not the folder's own again (a loader reads a few dozen files
    // of one folder at every start).
    class Folder {
    public:
        // Not ok() when `folder` is not there, is not a folder or cannot be opened.
        explicit Folder(const std::filesystem::path& folder);
        ~Folder();
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;

        bool ok() const { return fd_ >= 0; }
        // As FolderFiles::Read of the folder's path joined with `relative`.
        ReadResult Read(const std::string& relative, std::size_t maxBytes, std::string& out) const;

    private:
        std::filesystem::path path_;
        int fd_ = -1;
    };

private:
    // The rest of a read, once `fd` (which the call closes) is open.
    static ReadResult ReadOpened(int fd, std::size_t maxBytes, std::string& out);
    using EntryFn = void (*)(void* context, std::string_view name, bool regular);
    static ListResult ForEachEntryVia(const std::filesystem::path& folder, EntryFn each, void* context);
};

}  // namespace hv
