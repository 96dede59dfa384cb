#include "engine/persist/PrefStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/persist/Crc32.h"

// File format, one record per line, every line ending in '\n':
//
//   hearthvale-prefs 1
//   i <key> <int> <crc>
//   f <key> <float> <crc>
//   s <key> <text> <crc>
//   end <entry count> <crc>
//
// Keys and texts are escaped so that a field never holds a space, a control byte or a
// backslash: those bytes are written as a backslash and two hex digits ("\0a" for a
// newline). Any other byte, UTF-8 or not, is written as it is. Ints are decimal, floats
// the shortest text that reads back as the same float. Each entry's <crc> is the CRC-32
// of the line up to the space before it, so one damaged entry costs only that value; the
// closing line carries the count and the CRC-32 of every byte before it, so a truncated
// or edited file is noticed even when each surviving line still looks fine.

namespace hv {
namespace {

constexpr std::string_view kHeader = "hearthvale-prefs 1\n";
// A real store is a few kilobytes; anything far beyond that is not ours, and reading it
// whole would only let a damaged file exhaust memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// A space and the eight hex digits of a checksum, appended in one piece.
void AppendCrcField(std::string& out, std::uint32_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char field[9];
    field[0] = ' ';
    for (int k = 0; k < 8; ++k) field[1 + k] = kDigits[(v >> (28 - 4 * k)) & 0xF];
    out.append(field, sizeof field);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::array<bool, 256> MakeEscapeTable() {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = b <= 0x20 || b == 0x7F || b == '\\';
    return t;
}
constexpr auto kNeedsEscape = MakeEscapeTable();

// Whether any of the eight bytes at `p` needs escaping (a control byte or space, DEL, the
// backslash), told for all eight at once: the usual test for a byte below a bound or equal
// to a value, which is exact as a yes or no. A saved slot set is a few kilobytes of plain
// bytes, so most words are passed over whole.
bool AnyNeedsEscape(const unsigned char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return (((w - 0x21 * kOnes) & ~w & kHighs) | zeroByte(w ^ (0x7F * kOnes)) | zeroByte(w ^ ('\\' * kOnes))) != 0;
}

// The first byte at or after `i` that needs escaping, or `n`. Where the processor has
// 16-byte vectors (every x86-64 does), sixty-four bytes are passed over a step while none
// needs escaping, and the first that does is found from the mask of its sixteen.
std::size_t NextToEscape(const unsigned char* bytes, std::size_t i, std::size_t n) {
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), backslash = _mm_set1_epi8('\\');
    const auto hits = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        // min(v, 0x20) == v is the unsigned v <= 0x20, which SSE2 has no compare for.
        return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, space), v),
                            _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, backslash)));
    };
    for (; i + 64 <= n; i += 64)
        if (_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(hits(i), hits(i + 16)), _mm_or_si128(hits(i + 32), hits(i + 48)))))
            break;
    for (; i + 16 <= n; i += 16)
        if (const int mask = _mm_movemask_epi8(hits(i))) return i + static_cast<std::size_t>(__builtin_ctz(mask));
#endif
    while (i + 8 <= n && !AnyNeedsEscape(bytes + i)) i += 8;
    while (i < n && !kNeedsEscape[bytes[i]]) ++i;
    return i;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Runs of plain bytes go in whole.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t plain = 0;
    for (std::size_t i = NextToEscape(bytes, 0, n); i < n; i = NextToEscape(bytes, i + 1, n)) {
        const unsigned char b = bytes[i];
        out.append(text.data() + plain, i - plain);
        out.push_back('\\');
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
        plain = i + 1;
    }
    out.append(text.data() + plain, n - plain);
}

std::optional<std::string> Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    // Runs of plain bytes go in whole, as they were written.
    const auto* bytes = reinterpret_cast<const unsigned char*>(field.data());
    std::size_t plain = 0;
    for (std::size_t i = NextToEscape(bytes, 0, field.size()); i < field.size();
         i = NextToEscape(bytes, i + 1, field.size())) {
        const unsigned char b = bytes[i];
        if (b != '\\') return std::nullopt;  // a raw control byte is never written by us
        if (i + 2 >= field.size()) return std::nullopt;
        const int hi = HexDigit(field[i + 1]);
        const int lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.append(field.data() + plain, i - plain);
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        plain = i + 1;
    }
    out.append(field.data() + plain, field.size() - plain);
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseCrc(std::string_view text, std::uint32_t& out) {
    if (text.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    out = v;
    return true;
}

// Splits on single spaces; escaped fields never hold one, so the count is exact.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = line.find(' ', start);
        if (space == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
}

// One entry line (without its newline) into a key and a value, or nothing when damaged.
std::optional<std::pair<std::string, PrefStore::Value>> ParseEntry(std::string_view line) {
    std::size_t lastSpace = line.rfind(' ');
    if (lastSpace == std::string_view::npos) return std::nullopt;
    std::uint32_t crc = 0;
    if (!ParseCrc(line.substr(lastSpace + 1), crc)) return std::nullopt;
    std::string_view body = line.substr(0, lastSpace);
    if (Crc32(body) != crc) return std::nullopt;

    auto fields = SplitFields(body);
    if (fields.size() != 3 || fields[0].size() != 1) return std::nullopt;
    auto key = Unescape(fields[1]);
    if (!key) return std::nullopt;
    switch (fields[0][0]) {
        case 'i': {
            std::int32_t v = 0;
            if (!ParseNumber(fields[2], v)) return std::nullopt;
            return std::pair{std::move(*key), PrefStore::Value{static_cast<int>(v)}};
        }
        case 'f': {
            float v = 0;
            if (!ParseNumber(fields[2], v)) return std::nullopt;
            return std::pair{std::move(*key), PrefStore::Value{v}};
        }
        case 's': {
            auto text = Unescape(fields[2]);
            if (!text) return std::nullopt;
            return std::pair{std::move(*key), PrefStore::Value{std::move(*text)}};
        }
        default:
            return std::nullopt;
    }
}

std::string ErrnoText(int err) { return std::system_category().message(err); }

// Equal down to the bits, so -0 over 0 or one NaN over another still counts as a change.
bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

enum class ReadOutcome { Missing, Read, Failed };

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error) {
    // Never through a symlink, and never blocking: a FIFO in the save's place would
    // otherwise hold the start until someone writes into it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // No such file, or no such folder (a file stands where it should be): nothing of
        // ours is there to protect, and a flush will say why it cannot write.
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
        error = errno == ELOOP ? "a symbolic link" : ErrnoText(errno);
        return ReadOutcome::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        error = "file too large";
        ::close(fd);
        return ReadOutcome::Failed;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText(errno);  // EAGAIN cannot come from a regular file
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kMaxFileBytes) {
            error = "file too large";
            ::close(fd);
            return ReadOutcome::Failed;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Writes every part in order, however many bytes each call takes.
bool WriteAll(int fd, std::vector<iovec>& parts) {
    std::size_t first = 0;
    while (first < parts.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(parts.size() - first, IOV_MAX));
        ssize_t n = ::writev(fd, parts.data() + first, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // Past the parts written whole, into the one written in part.
        auto left = static_cast<std::size_t>(n);
        while (first < parts.size() && left >= parts[first].iov_len) left -= parts[first++].iov_len;
        if (left > 0) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    int saved = errno;
    ::close(fd);
    errno = saved;
    return rc == 0;
}

}  // namespace

PrefStore::Parsed PrefStore::Parse(std::string_view bytes) {
    Parsed result;
    bool intact = bytes.substr(0, kHeader.size()) == kHeader;
    std::size_t pos = intact ? kHeader.size() : 0;
    std::size_t entries = 0;
    bool closed = false;

    while (pos < bytes.size()) {
        std::size_t newline = bytes.find('\n', pos);
        bool complete = newline != std::string_view::npos;
        std::string_view line = bytes.substr(pos, complete ? newline - pos : std::string_view::npos);
        std::size_t lineStart = pos;
        pos = complete ? newline + 1 : bytes.size();

        if (line.starts_with("end ")) {
            auto fields = SplitFields(line);
            std::size_t count = 0;
            std::uint32_t crc = 0;
            bool good = complete && !closed && fields.size() == 3 && ParseNumber(fields[1], count) &&
                        ParseCrc(fields[2], crc) && count == entries && crc == Crc32(bytes.substr(0, lineStart));
            if (!good) intact = false;
            closed = true;
            continue;
        }
        if (closed) intact = false;  // anything after the closing line is not ours
        if (line.empty() && complete) {
            intact = false;
            continue;
        }
        auto entry = complete ? ParseEntry(line) : std::nullopt;
        if (entry) {
            result.values.insert_or_assign(std::move(entry->first), std::move(entry->second));
            ++entries;
        } else {
            ++result.damagedEntries;
            intact = false;
        }
    }
    result.intact = intact && closed;
    return result;
}

namespace {

// Space for a line's text beyond its key and value: the kind and its space, the space and
// the number (at most a float's shortest text), the checksum field and the newline.
constexpr std::size_t kLineExtra = 2 + 1 + 16 + 9 + 1;

std::size_t LineSizeEstimate(const std::string& key, const PrefStore::Value& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return key.size() + kLineExtra + (text ? text->size() : 0);
}

// The checksum field and newline that close every entry line.
constexpr std::size_t kLineEnd = 1 + 8 + 1;

// Lines shorter than this are read a second time for the file's checksum rather than
// combined with their own: combining two checksums costs about what reading this many
// bytes does, and most lines of a store are a key and a number.
constexpr std::size_t kCombinedLineBytes = 192;

// The checksum of the file so far, carried past one more line whose own checksum is known:
// for a long line combined with it, so the bytes are read only once, for the line's
// checksum (the ten bytes closing the line are taken as they are); a short line is read.
std::uint32_t CarryPastLine(std::uint32_t fileCrc, std::string_view line, std::uint32_t lineCrc) {
    if (line.size() < kCombinedLineBytes) return Crc32(line, fileCrc);
    const std::string_view end = line.substr(line.size() - kLineEnd);
    return Crc32(end, Crc32Combine(fileCrc, lineCrc, line.size() - kLineEnd));
}

// One entry's line, appended to the file's text: written once, straight into place, its
// checksum taken over the bytes where they already stand. Returns that checksum.
std::uint32_t AppendLine(std::string& out, const std::string& key, const PrefStore::Value& value) {
    const std::size_t lineStart = out.size();
    char number[64];
    if (const int* i = std::get_if<int>(&value)) {
        out += "i ";
        AppendEscaped(out, key);
        out += ' ';
        out.append(number, std::to_chars(number, number + sizeof number, *i).ptr);
    } else if (const float* f = std::get_if<float>(&value)) {
        out += "f ";
        AppendEscaped(out, key);
        out += ' ';
        out.append(number, std::to_chars(number, number + sizeof number, *f).ptr);
    } else {
        out += "s ";
        AppendEscaped(out, key);
        out += ' ';
        AppendEscaped(out, std::get<std::string>(value));
    }
    const std::uint32_t crc = Crc32(std::string_view(out).substr(lineStart));
    AppendCrcField(out, crc);
    out += '\n';
    return crc;
}

// The closing line: the entry count and `crc`, the checksum of everything before it.
void AppendEnd(std::string& out, std::size_t entries, std::uint32_t crc) {
    char number[32];
    out += "end ";
    out.append(number, std::to_chars(number, number + sizeof number, entries).ptr);
    AppendCrcField(out, crc);
    out += '\n';
}

// The file's text started: reserved for all of `values` and holding the header, whose
// checksum is returned. The size is known but for escapes (rare: a slot set's record holds
// none) and numbers, so the text is reserved once instead of being copied at each doubling.
std::uint32_t StartText(const std::map<std::string, PrefStore::Value>& values, std::string& out) {
    std::size_t size = kHeader.size() + 32;
    for (const auto& [key, value] : values) size += LineSizeEstimate(key, value);
    out.clear();
    out.reserve(size + size / 64);
    out += kHeader;
    return Crc32(kHeader);
}

}  // namespace

std::string PrefStore::Serialize(const std::map<std::string, Value>& values) {
    std::string out;
    std::uint32_t fileCrc = StartText(values, out);
    for (const auto& [key, value] : values) {
        const std::size_t lineStart = out.size();
        const std::uint32_t lineCrc = AppendLine(out, key, value);
        fileCrc = CarryPastLine(fileCrc, std::string_view(out).substr(lineStart), lineCrc);
    }
    AppendEnd(out, values.size(), fileCrc);
    return out;
}

// Lines shorter than this are written anew at every flush: a short line costs less to
// write than to keep (an allocation and a copy of its key). The long ones, a slot set's
// record of a few kilobytes, are what a flush would spend its time on.
constexpr std::size_t kKeptLineBytes = 256;

void PrefStore::SerializeKeepingLines() {
    FileText& f = file_;
    // The runs keep their room from one flush to the next: a few kilobytes of short lines
    // and, for a moment, the longest line written anew.
    f.runs.clear();
    f.runs += kHeader;
    std::uint32_t fileCrc = Crc32(kHeader);
    f.pieces.clear();
    f.held.clear();
    // The runs of short lines between long ones, each closed when a long line comes.
    std::size_t runStart = 0;
    const auto closeRun = [&] {
        if (f.runs.size() > runStart) f.pieces.push_back({nullptr, runStart, f.runs.size() - runStart});
        runStart = f.runs.size();
    };
    const auto addLine = [&](std::shared_ptr<const std::string> line) {
        closeRun();
        f.pieces.push_back({line.get(), 0, line->size()});
        f.held.push_back(std::move(line));
    };
    // Both maps are in key order, and every kept line is of a key still held: one walk
    // pairs them.
    auto kept = lines_.begin();
    for (const auto& [key, value] : values_) {
        while (kept != lines_.end() && kept->first < key) kept = lines_.erase(kept);
        if (kept != lines_.end() && kept->first == key) {
            const Line& line = kept->second;
            fileCrc = CarryPastLine(fileCrc, *line.text, line.crc);
            addLine(line.text);
            ++kept;
            continue;
        }
        const std::size_t lineStart = f.runs.size();
        const std::uint32_t lineCrc = AppendLine(f.runs, key, value);
        const std::string_view written = std::string_view(f.runs).substr(lineStart);
        fileCrc = CarryPastLine(fileCrc, written, lineCrc);
        if (written.size() < kKeptLineBytes) continue;
        // A long line leaves the runs for a block of its own, kept for the next flush.
        auto line = std::make_shared<const std::string>(written);
        f.runs.resize(lineStart);
        lines_.emplace_hint(kept, key, Line{line, lineCrc});
        addLine(std::move(line));
    }
    lines_.erase(kept, lines_.end());
    AppendEnd(f.runs, values_.size(), fileCrc);
    closeRun();
}

PrefStore::PrefStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    filePath_ = folder_ / kFileName;
    backupPath_ = folder_ / kBackupName;
    tempPath_ = folder_ / kTempName;
    Load();
}

std::filesystem::path PrefStore::filePath() const { return filePath_; }

std::filesystem::path PrefStore::backupPath() const { return backupPath_; }

void PrefStore::Load() {
    std::string mainBytes, backupBytes, mainError, backupError;
    ReadOutcome mainRead = ReadWholeFile(filePath_, mainBytes, mainError);
    // The previous copy is read even when the main file is good: a flush turns the main
    // file into the backup, and whatever stands under that name must not be replaced
    // unless it is one of our files.
    ReadOutcome backupRead = ReadWholeFile(backupPath_, backupBytes, backupError);
    Parsed main = mainRead == ReadOutcome::Read ? Parse(mainBytes) : Parsed{};
    Parsed backup = backupRead == ReadOutcome::Read ? Parse(backupBytes) : Parsed{};

    std::vector<std::string> unreadable;
    if (mainRead == ReadOutcome::Failed) unreadable.push_back(std::string(kFileName) + " (" + mainError + ")");
    if (backupRead == ReadOutcome::Failed) unreadable.push_back(std::string(kBackupName) + " (" + backupError + ")");
    for (const std::string& file : unreadable) unreadable_ += (unreadable_.empty() ? "" : " and ") + file;
    if (!unreadable_.empty())
        Log::Write("PrefStore: cannot read save file " + unreadable_ +
                   "; it is left as it is and progress is not "
                   "saved this run");

    if (main.intact) {
        values_ = std::move(main.values);
        mainGood_ = true;
        return;
    }
    if (mainRead == ReadOutcome::Missing && backupRead == ReadOutcome::Missing) return;  // first run

    std::string mainName = std::string("save file ") + kFileName;
    std::string what = mainRead == ReadOutcome::Missing  ? mainName + " is missing"
                       : mainRead == ReadOutcome::Failed ? "cannot read " + mainName + " (" + mainError + ")"
                                                         : "damaged " + mainName;
    if (backup.intact) {
        // A missing main file next to a good backup is a flush cut short between its two
        // renames; the backup is then the last committed state, not an older one.
        Log::Write("PrefStore: " + what + ", using the previous copy " + kBackupName);
        values_ = std::move(backup.values);
        return;
    }

    // Neither copy checks out. Entries that still pass their own check are worth more to
    // the player than an empty store; the copy that kept more of them wins, the newer
    // one when both kept as many.
    const bool fromMain = main.values.size() >= backup.values.size();
    Parsed& salvage = fromMain ? main : backup;
    const char* from = fromMain ? kFileName : kBackupName;
    std::string backupWhat = backupRead == ReadOutcome::Missing ? " and there is no previous copy"
                             : backupRead == ReadOutcome::Failed
                                 ? std::string(" and the previous copy ") + kBackupName + " cannot be read"
                                 : std::string(" and the previous copy ") + kBackupName + " is damaged";
    salvaged_ = true;
    if (salvage.values.empty()) {
        Log::Write("PrefStore: " + what + backupWhat + ", starting empty");
        return;
    }
    Log::Write("PrefStore: " + what + backupWhat + ", keeping " + std::to_string(salvage.values.size()) +
               " undamaged values from " + from);
    values_ = std::move(salvage.values);
}

PrefStore::SaveState PrefStore::saveState() const {
    if (!unreadable_.empty()) return SaveState::Unreadable;
    std::lock_guard lock(mutex_);
    return failing_.empty() ? SaveState::Ok : SaveState::Failing;
}

std::string PrefStore::saveNotice() const {
    switch (saveState()) {
        case SaveState::Unreadable:
            return "The saved game cannot be read (" + unreadable_ + "). It is kept as it is; progress is not saved.";
        case SaveState::Failing: {
            std::lock_guard lock(mutex_);
            return "Progress cannot be saved (" + failing_ + "). Play goes on; saving is tried again.";
        }
        case SaveState::Ok:
            break;
    }
    return {};
}

std::optional<PrefStore::Value> PrefStore::BackupValue(const std::string& key) const {
    if (folder_.empty()) return std::nullopt;
    std::string bytes, error;
    if (ReadWholeFile(backupPath_, bytes, error) != ReadOutcome::Read) return std::nullopt;
    Parsed parsed = Parse(bytes);
    auto it = parsed.values.find(key);
    if (it == parsed.values.end()) return std::nullopt;
    return std::move(it->second);
}

bool PrefStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

int PrefStore::GetInt(const std::string& key, int missing) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : missing;
}

float PrefStore::GetFloat(const std::string& key, float missing) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : missing;
}

std::string PrefStore::GetString(const std::string& key, const std::string& missing) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : missing;
}

bool PrefStore::HoldsString(const std::string& key, std::string_view text) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v && *v == text;
}

std::uint64_t PrefStore::StringStamp(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = stamps_.find(key);
    return it == stamps_.end() ? 0 : it->second;
}

void PrefStore::SetInt(const std::string& key, int value) {
    Value v{value};
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, v)) return;
    if (it != values_.end() && std::holds_alternative<std::string>(it->second)) stamps_.erase(key);
    values_.insert_or_assign(key, std::move(v));
    lines_.erase(key);
    MarkChanged();
}

void PrefStore::SetFloat(const std::string& key, float value) {
    Value v{value};
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, v)) return;
    if (it != values_.end() && std::holds_alternative<std::string>(it->second)) stamps_.erase(key);
    values_.insert_or_assign(key, std::move(v));
    lines_.erase(key);
    MarkChanged();
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    // Compared before anything is copied: a slot set's record of a few kilobytes is saved
    // again at every save of the board, mostly unchanged. A changed text is copied into the
    // one already held, in the room it has.
    std::lock_guard lock(mutex_);
    auto it = values_.lower_bound(key);
    if (it == values_.end() || it->first != key) {
        values_.emplace_hint(it, key, value);
    } else {
        const std::string* held = std::get_if<std::string>(&it->second);
        if (held && *held == value) {
            // Held already, perhaps read from the file: from now on it has a stamp.
            stamps_.try_emplace(key, changes_);
            return;
        }
        it->second = value;
    }
    lines_.erase(key);
    MarkChanged();
    stamps_.insert_or_assign(key, changes_);
}

void PrefStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) == 0) return;
    lines_.erase(key);
    stamps_.erase(key);
    MarkChanged();
}

void PrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    lines_.clear();
    stamps_.clear();
    MarkChanged();
}

bool PrefStore::Flush() {
    std::lock_guard flushLock(flushMutex_);
    // Cleared before the snapshot: a request made while this flush writes asks for the
    // next one.
    flushRequested_ = false;
    if (!unreadable_.empty()) return false;  // said once, at load
    if (folder_.empty()) {
        ++flushCount_;
        return true;
    }
    std::uint64_t changes;
    {
        std::lock_guard lock(mutex_);
        changes = changes_;
        if (changes == written_) {
            ++flushCount_;
            return true;
        }
        SerializeKeepingLines();
    }
    std::string error;
    if (!WriteFile(&error)) {
        std::lock_guard lock(mutex_);
        // Once per run of failures: a full disk must not fill the log at every save.
        if (failing_.empty()) Log::Write("PrefStore: cannot save " + filePath().string() + ": " + error);
        failing_ = error;
        return false;
    }
    written_ = changes;
    ++writeCount_;
    ++flushCount_;
    std::lock_guard lock(mutex_);
    if (!failing_.empty()) {
        Log::Write("PrefStore: saving works again");
        failing_.clear();
    }
    return true;
}

bool PrefStore::FlushIfRequested() {
    if (!flushRequested_) return true;
    return Flush();
}

bool PrefStore::WriteFile(std::string* error) {
    const auto fail = [&](const std::string& step, int err) {
        *error = step + " failed (" + ErrnoText(err) + ")";
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("creating the folder", ec.value());

    // The new contents go to a temporary file in the same folder (a rename only replaces
    // a file atomically within one file system) and reach the disk before they replace
    // anything, so at every moment the folder holds a complete copy.
    const std::filesystem::path& temp = tempPath_;
    // A fresh file, never one that something else put under the temporary name: a symlink
    // there would otherwise carry the save's bytes to wherever it points.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return fail("removing the old " + std::string(kTempName), errno);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("creating " + std::string(kTempName), errno);
    std::vector<iovec> parts;
    parts.reserve(file_.pieces.size());
    for (const FileText::Piece& piece : file_.pieces) {
        const char* base = piece.line ? piece.line->data() : file_.runs.data() + piece.offset;
        parts.push_back({const_cast<char*>(base), piece.size});
    }
    if (!WriteAll(fd, parts)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("writing " + std::string(kTempName), err);
    }
    int rc = 0;
    if (durable_) {
        do rc = ::fsync(fd);
        while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("syncing " + std::string(kTempName), err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("closing " + std::string(kTempName), err);
    }

    // The current file becomes the backup only when it is known to be good; a damaged
    // one is simply replaced, so the good backup it was loaded from survives. If we die
    // between the two renames, the backup is the last committed state and Load uses it.
    if (mainGood_) {
        if (::rename(filePath_.c_str(), backupPath_.c_str()) != 0 && errno != ENOENT) {
            int err = errno;
            ::unlink(temp.c_str());
            return fail("keeping the previous copy", err);
        }
        mainGood_ = false;
    }
    if (::rename(temp.c_str(), filePath_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("replacing " + std::string(kFileName), err);
    }
    mainGood_ = true;
    // The renames are only durable once the folder itself is synced.
    if (durable_ && !SyncFolder(folder_)) return fail("syncing the folder", errno);
    return true;
}

}  // namespace hv
