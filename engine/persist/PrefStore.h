#pragma once
// The persistent preference store: int, float and text values by key. It is the game's
// only save file. Values change in memory; Flush() writes them to disk atomically and
// durably, keeping the previous good copy, and only when a value changed since the last
// write. A damaged file is reported in the log and the last good copy is used instead;
// a save file that cannot be read at all (no permission, not a regular file, a symlink)
// is left exactly as it is and the store refuses to write for the rest of the run.
//
// Lifecycle: the constructor loads whatever is on disk (it never fails; the worst case is
// an empty store and a log line). The engine owns one store for the whole run: writers
// that want their change on disk call RequestFlush(), and the engine makes one flush of
// everything asked for at the end of the frame; going to the background and quitting
// flush at once. The store is deliberately not copyable: two copies would be two writers
// of one save file.
//
// Threading: the getters, setters and Flush may be called from different threads (phones
// deliver "going to the background" on a system thread, and that is exactly when the
// store must be flushed). values() hands out the map itself and is for the game thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hv {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or starts) the store kept in `folder`. An empty path keeps the store in memory
    // only, which tests of pure logic use.
    explicit PrefStore(std::filesystem::path folder = {});
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A value stored under another kind (an int asked for as a float) reads as missing.
    int GetInt(const std::string& key, int missing = 0) const;
    float GetFloat(const std::string& key, float missing = 0) const;
    std::string GetString(const std::string& key, const std::string& missing = "") const;
    // Whether `key` holds the text `text` (not a value of another kind), without a copy of
    // the stored text. A writer that only needs to know whether its own last text is still
    // there asks StringStamp instead, and keeps no copy to compare.
    bool HoldsString(const std::string& key, std::string_view text) const;
    // Changes with every SetString of `key` and with its deletion or a value of another
    // kind (0: the key holds no text set in this run). A writer that keeps the stamp of its
    // own last write knows the store still holds exactly that text while the stamp stays
    // the same, without keeping a copy of it.
    std::uint64_t StringStamp(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to disk when a value changed since the last write (a flush of an
    // unchanged store touches nothing). Returns false when the disk refused or the save
    // files must not be written (see saveState()); the values stay in memory and the
    // previous file stays intact. The first failure of a run of failures is logged once.
    bool Flush();
    // Asks for a flush at the end of the current frame; any number of requests within one
    // frame make one flush. FlushIfRequested() is the engine's end-of-frame call.
    void RequestFlush() { flushRequested_ = true; }
    bool flushRequested() const { return flushRequested_; }
    bool FlushIfRequested();

    // Whether progress reaches the disk. Unreadable: a save file could not be read, so it
    // is left alone and nothing is written this run. Failing: the last flush failed (a full
    // disk, a read-only folder); the next successful one clears it.
    enum class SaveState { Ok, Unreadable, Failing };
    SaveState saveState() const;
    // One line for the player while the state is not Ok, else empty.
    std::string saveNotice() const;
    // True when neither copy on disk was whole and the values are what survived of them:
    // a key missing now may well have been in the damaged part.
    bool salvaged() const { return salvaged_; }
    // The value the previous copy (prefs.bak) holds under `key`, when that file reads and
    // the entry passes its own check; for a value of the main copy that turns out unusable.
    std::optional<Value> BackupValue(const std::string& key) const;

    // Every key in sorted order with its value, for the driver's dump and for tests.
    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& folder() const { return folder_; }
    // A store whose folder is removed when the process ends (a driver run's own folder)
    // needs its writes complete and in order, not on the disk: with durable off a flush
    // writes and renames exactly as before but does not wait for the disk to take them.
    void SetDurable(bool durable) { durable_ = durable; }
    bool durable() const { return durable_; }
    std::filesystem::path filePath() const;
    std::filesystem::path backupPath() const;
    // Changes of a value in memory so far (a set to the value already held is none): a
    // writer that last wrote at a count still current knows the store holds its values.
    std::uint64_t changeCount() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    // Successful flushes, and of those the ones that wrote the file.
    std::uint64_t flushCount() const { return flushCount_; }
    std::uint64_t writeCount() const { return writeCount_; }

    // The file format, exposed so that the fuzz target and tests reach it without a disk.
    // Parse never throws and accepts any bytes. `intact` means the whole file checked out
    // (header, every entry, entry count and body checksum); `values` holds every entry that
    // passed its own check, which is what survives of a damaged file.
    struct Parsed {
        std::map<std::string, Value> values;
        bool intact = false;
        std::size_t damagedEntries = 0;
    };
    static Parsed Parse(std::string_view bytes);
    static std::string Serialize(const std::map<std::string, Value>& values);

    static constexpr const char* kFileName = "prefs.dat";
    static constexpr const char* kBackupName = "prefs.bak";
    static constexpr const char* kTempName = "prefs.tmp";

private:
    void Load();
    // Makes file_ Serialize(values_), with the long lines of entries unchanged since the
    // last flush taken as they were rather than written anew (a save rewrites every line,
    // and between two flushes most of a store stays as it was). Under both mutexes.
    void SerializeKeepingLines();
    bool WriteFile(std::string* error);
    void MarkChanged() { ++changes_; }

    std::filesystem::path folder_;
    // The three files in the folder (empty with it), made once: a flush names them all,
    // and each name made anew was a path built and split into its parts.
    std::filesystem::path filePath_, backupPath_, tempPath_;
    std::map<std::string, Value> values_;
    // Each long entry's line as last written (guarded by mutex_): a change of the entry
    // drops it. Only lines written here are kept, never ones read from a file, which may
    // have been written differently (an int with a leading zero) and must be written anew
    // the way this build writes it. A line is shared with the file being written, so a
    // change made while a flush writes leaves that flush's text whole.
    struct Line {
        std::shared_ptr<const std::string> text;  // '\n' included
        std::uint32_t crc;                        // of the line up to the space before its checksum field
    };
    std::map<std::string, Line> lines_;
    // The file last made (guarded by flushMutex_), in file order: runs of short lines in one
    // text and the long lines by reference. A slot set's record is a line of a few
    // kilobytes; held once here, it is never copied into a text of the whole file.
    struct FileText {
        struct Piece {
            const std::string* line;  // null: `size` bytes of `runs` from `offset`
            std::size_t offset, size;
        };
        std::string runs;
        std::vector<Piece> pieces;
        std::vector<std::shared_ptr<const std::string>> held;
    };
    FileText file_;
    // The stamps of the texts set in this run (guarded by mutex_): the change count at the
    // set, so a later change of the key always gives it a higher one.
    std::map<std::string, std::uint64_t, std::less<>> stamps_;
    std::atomic<std::uint64_t> flushCount_ = 0;
    std::atomic<std::uint64_t> writeCount_ = 0;
    std::atomic<bool> flushRequested_ = false;
    // Changes made in memory (guarded by mutex_) and the count the file on disk holds
    // (guarded by flushMutex_): equal means a flush has nothing to write.
    std::uint64_t changes_ = 0;
    std::uint64_t written_ = 0;
    bool salvaged_ = false;
    // Why the save files must not be written (empty: they may); set once, at load.
    std::string unreadable_;
    // The error of the last flush, while flushes fail (guarded by flushMutex_).
    std::string failing_;
    // True when the main file on disk is known to be a good copy, so the next flush may
    // keep it as the backup. A damaged main file is overwritten instead, which keeps the
    // good backup it was loaded from.
    bool mainGood_ = false;
    bool durable_ = true;
    // mutex_ guards values_; flushMutex_ keeps flushes in order, so an older snapshot can
    // never land on disk after a newer one. Disk work happens outside mutex_, so the game
    // thread is not held up by a slow disk.
    mutable std::mutex mutex_;
    std::mutex flushMutex_;
};

}  // namespace hv
