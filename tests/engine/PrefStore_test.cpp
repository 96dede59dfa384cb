#include "engine/persist/PrefStore.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/persist/Crc32.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating first means that a shorter text leaves no tail of the old one. The stream closes on
// return, so a store loaded next sees all the bytes.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lets floats be compared by representation, because == holds 0.0f and -0.0f to be equal. memcpy
// gets at the bits without breaking the aliasing rules.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Gives each test a new folder and an empty log, so that checks on the number of log lines or on
// files present see only that test's own doing.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hv-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
        // buffer, and pattern holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::Clear();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw if something in the folder cannot be
        // removed.
        fs::remove_all(dir_, ec);
    }

    // Two flushes, so that the folder holds a main file ("new") and its backup ("old").
    void WriteOldAndNew() {
        PrefStore store(dir_);
        store.SetString("version", "old");
        store.SetInt("coins", 10);
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_TRUE(store.Flush());
        store.SetString("version", "new");
        store.SetInt("coins", 20);
        ASSERT_TRUE(store.Flush());
    }

    fs::path dir_;
};

// Keys and texts that collide with the file's own syntax, or are not text at all.
const std::vector<std::string> kOddStrings = {
    "",
    " ",
    "two words",
    "line\nbreak\r\n",
    "tab\there",
    "quotes \" and '",
    std::string("nul\0inside", 10),
    std::string("\0", 1),
    "back\\slash",
    "\\0a looks escaped",
    "\\",
    "\xff\xfe not utf-8 \x80",
    "caf\xc3\xa9 \xe2\x9c\xa8",
    "end 3 00000000",
    "hearthvale-prefs 1",
    "i key 5 deadbeef",
    std::string(3000, 'x'),
    "\x7f\x01\x1f",
};

TEST_F(PrefStoreTest, OddKeysAndTextsRoundTripThroughTheDisk) {
    {
        PrefStore store(dir_);
        for (std::size_t i = 0; i < kOddStrings.size(); ++i) {
            // The two prefixes keep the text and the int of one odd string under different keys,
            // so 18 strings must come back as 36 values. They also leave the odd part at the end
            // of the key, where a trailing space or backslash is easily lost.
            store.SetString("text " + kOddStrings[i], kOddStrings[i]);
            store.SetInt("int " + kOddStrings[i], static_cast<int>(i));
        }
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.values().size(), 2 * kOddStrings.size());
    for (std::size_t i = 0; i < kOddStrings.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(kOddStrings[i]));
        EXPECT_EQ(reopened.GetString("text " + kOddStrings[i], "missing"), kOddStrings[i]);
        EXPECT_EQ(reopened.GetInt("int " + kOddStrings[i], -1), static_cast<int>(i));
    }
    // An intact file loads without a word in the log.
    EXPECT_EQ(Log::Count(), 0u);
}

// The writer and reader pass over sixty-four bytes at a time, then sixteen (eight where
// the processor has no vectors) where none needs escaping: every byte value, at every
// place of each size of block and in the tail after the last whole one, still goes
// through the disk and comes back.
TEST_F(PrefStoreTest, EveryByteAtEveryPlaceOfAWordRoundTrips) {
    constexpr std::size_t kLength = 64 + 16 + 8 + 3;
    std::vector<std::string> texts;
    for (int b = 0; b < 256; ++b)
        for (std::size_t at = 0; at < kLength; ++at) {
            std::string t(kLength, 'a');
            t[at] = static_cast<char>(b);
            texts.push_back(t);
        }
    {
        PrefStore store(dir_);
        for (std::size_t i = 0; i < texts.size(); ++i) store.SetString("k" + std::to_string(i), texts[i]);
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(dir_);
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(reopened.GetString("k" + std::to_string(i), "missing"), texts[i])
            << "byte " << i / kLength << " at " << i % kLength;
    EXPECT_EQ(Log::Count(), 0u);
}

// The file's bytes are the save format: saves written by earlier builds must read, and a
// store must write exactly these bytes (standard CRC-32s, checked by hand, over lines
// shorter and longer than the eight bytes the checksum takes a step).
TEST_F(PrefStoreTest, WritesAndReadsTheFileFormatExactly) {
    const std::string file =
        "hearthvale-prefs 1\n"
        "i Coins 250 7000068d\n"
        "s MySetItems_1_2 {\"merge\":[{\"Empty\":true}],\"Slot\":[]}\\0a 65ad71c4\n"
        "f t 0.5 a7196239\n"
        "end 3 3e556565\n";
    {
        PrefStore store(dir_);
        store.SetInt("Coins", 250);
        store.SetString("MySetItems_1_2", "{\"merge\":[{\"Empty\":true}],\"Slot\":[]}\n");
        store.SetFloat("t", 0.5f);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(dir_ / "prefs.dat"), file);
    fs::remove(dir_ / "prefs.bak");
    WriteBytes(dir_ / "prefs.dat", file);
    PrefStore reopened(dir_);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 250);
    EXPECT_EQ(reopened.GetString("MySetItems_1_2", ""), "{\"merge\":[{\"Empty\":true}],\"Slot\":[]}\n");
    EXPECT_EQ(reopened.GetFloat("t", 0), 0.5f);
    EXPECT_EQ(Log::Count(), 0u);
}

// Without waiting for the disk a store still writes the very same files: the new copy
// and, from the second flush on, the previous one kept as the backup.
TEST_F(PrefStoreTest, AStoreThatDoesNotWaitForTheDiskWritesTheSameFiles) {
    const auto run = [](const fs::path& folder, bool durable) {
        PrefStore store(folder);
        store.SetDurable(durable);
        store.SetInt("Coins", 250);
        EXPECT_TRUE(store.Flush());
        store.SetString("Name", "Hearth\nvale");
        EXPECT_TRUE(store.Flush());
    };
    const fs::path durable = dir_ / "durable", quick = dir_ / "quick";
    run(durable, true);
    run(quick, false);
    for (const char* name : {"prefs.dat", "prefs.bak"}) {
        ASSERT_TRUE(fs::exists(quick / name)) << name;
        EXPECT_EQ(ReadBytes(quick / name), ReadBytes(durable / name)) << name;
    }
    EXPECT_FALSE(fs::exists(quick / "prefs.tmp"));
    PrefStore reopened(quick);
    EXPECT_EQ(reopened.GetInt("Coins", 0), 250);
    EXPECT_EQ(reopened.GetString("Name", ""), "Hearth\nvale");
}

TEST_F(PrefStoreTest, NumbersRoundTripExactly) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       1.1f,
                                       30.0f,
                                       1e-7f,
                                       -2.5e12f,
                                       7.038531e-26f,
                                       FLT_MAX,
                                       -FLT_MAX,
                                       FLT_MIN,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    {
        PrefStore store(dir_);
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        // NaN is kept out of the list because the test asks only that some NaN comes back, not the
        // same bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(dir_);
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.GetInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        // Comparing bits catches a -0.0f that returns as 0.0f. The default 99.0f is not among the
        // stored values, so a missing key cannot pass for a good one.
        EXPECT_EQ(Bits(reopened.GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i]));
    }
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
}

TEST_F(PrefStoreTest, AValueOfAnotherKindReadsAsMissing) {
    PrefStore store;
    store.SetInt("n", 7);
    store.SetFloat("x", 1.5f);
    store.SetString("s", "7");
    EXPECT_EQ(store.GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("n", "none"), "none");
    EXPECT_EQ(store.GetInt("x", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("absent", -1), -1);
    EXPECT_TRUE(store.HoldsString("s", "7"));
    EXPECT_FALSE(store.HoldsString("s", "70"));
    EXPECT_FALSE(store.HoldsString("n", "7"));  // an int, not a text
    EXPECT_FALSE(store.HoldsString("absent", ""));
    // Setting a key again replaces its kind along with its value.
    store.SetString("n", "seven");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetString("n"), "seven");
}

// A writer that keeps the stamp of its last text instead of the text learns from a changed
// stamp that the key was written, deleted or given another kind behind its back.
TEST_F(PrefStoreTest, AStringStampChangesWithEveryChangeOfItsKeyAndOnlyThen) {
    PrefStore store;
    EXPECT_EQ(store.StringStamp("s"), 0u);
    store.SetString("s", "a");
    const std::uint64_t first = store.StringStamp("s");
    EXPECT_NE(first, 0u);
    store.SetString("s", "a");
    store.SetString("t", "b");
    store.SetInt("n", 1);
    EXPECT_EQ(store.StringStamp("s"), first) << "the same text again, or other keys, leave it";
    const std::vector<std::pair<const char*, std::function<void(PrefStore&)>>> changes = {
        {"another text", [](PrefStore& p) { p.SetString("s", "c"); }},
        {"an int", [](PrefStore& p) { p.SetInt("s", 1); }},
        {"a float", [](PrefStore& p) { p.SetFloat("s", 1.5f); }},
        {"deleted", [](PrefStore& p) { p.DeleteKey("s"); }},
        {"all deleted", [](PrefStore& p) { p.DeleteAll(); }},
    };
    for (const auto& [what, change] : changes) {
        store.SetString("s", "a");
        const std::uint64_t before = store.StringStamp("s");
        change(store);
        EXPECT_NE(store.StringStamp("s"), before) << what;
        store.SetString("s", "a");
        EXPECT_GT(store.StringStamp("s"), before) << what << ": the text set back gets a new stamp";
    }
}

TEST_F(PrefStoreTest, DeletionsAreSavedToo) {
    {
        PrefStore store(dir_);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
        // Deleting a key that is not there is allowed and does nothing.
        store.DeleteKey("never there");
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        ASSERT_TRUE(store.Flush());
    }
    {
        PrefStore store(dir_);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        store.DeleteAll();
        EXPECT_TRUE(store.values().empty());
        // An emptied store still has to be written. If the flush were skipped for lack of values,
        // "keep" would be back at the next load.
        ASSERT_TRUE(store.Flush());
    }
    PrefStore store(dir_);
    // The backup still holds "keep" at this point. An empty but intact main file must win over it,
    // without being taken for damage.
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(Log::Count(), 0u);
}

TEST_F(PrefStoreTest, MemoryOnlyStoreFlushesWithoutWriting) {
    PrefStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());
    // flushCount counts successful calls, even when there is no file to write; writeCount, used
    // further down, counts actual writes.
    EXPECT_EQ(store.flushCount(), 2u);
    EXPECT_TRUE(store.filePath().empty());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(PrefStoreTest, FirstRunStartsEmptyWithoutComplaint) {
    PrefStore store(dir_ / "not yet created");
    EXPECT_TRUE(store.values().empty());
    // With neither file present this is a first run and nothing is logged. A missing main file
    // beside a backup is a different case and does get a message.
    EXPECT_EQ(Log::Count(), 0u);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());  // creates the folder
    EXPECT_EQ(PrefStore(dir_ / "not yet created").GetInt("a"), 1);
}

TEST_F(PrefStoreTest, DamagedMainFileFallsBackToThePreviousCopy) {
    WriteOldAndNew();
    std::string bytes = ReadBytes(dir_ / PrefStore::kFileName);
    // "new" becomes "New", which leaves length and layout unchanged, so only a check over the
    // content can notice. The edit needs plain words to stand unescaped in the file, because find
    // has to hit.
    bytes[bytes.find("new")] = 'N';
    WriteBytes(dir_ / PrefStore::kFileName, bytes);

    PrefStore store(dir_);
    EXPECT_EQ(store.GetString("version"), "old");
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_TRUE(Log::Contains("PrefStore: damaged save file prefs.dat, using the previous copy prefs.bak"));

    // The next flush replaces the damaged file and must not make it the backup.
    store.SetInt("coins", 11);
    ASSERT_TRUE(store.Flush());
    // Wrecking the main file once more forces the load to use the backup. Had the flush moved the
    // damaged file there, "old" could not be read from it.
    WriteBytes(dir_ / PrefStore::kFileName, "garbage");
    EXPECT_EQ(PrefStore(dir_).GetString("version"), "old");
}

TEST_F(PrefStoreTest, MissingMainFileNextToABackupUsesTheBackup) {
    // What a flush cut short between its two renames leaves behind.
    WriteOldAndNew();
    fs::remove(dir_ / PrefStore::kFileName);
    PrefStore store(dir_);
    EXPECT_EQ(store.GetString("version"), "old");
    EXPECT_TRUE(Log::Contains("PrefStore: save file prefs.dat is missing, using the previous copy prefs.bak"));
}

TEST_F(PrefStoreTest, WithoutAGoodCopyOnlyTheDamagedValueIsLost) {
    {
        PrefStore store(dir_);
        store.SetInt("coins", 20);
        store.SetString("name", "Mira");
        store.SetFloat("volume", 0.5f);
        ASSERT_TRUE(store.Flush());  // first flush: there is no backup yet
    }
    std::string bytes = ReadBytes(dir_ / PrefStore::kFileName);
    bytes[bytes.find("Mira")] = 'm';
    WriteBytes(dir_ / PrefStore::kFileName, bytes);

    PrefStore store(dir_);
    // Entries are checked one by one, so changing "Mira" to "mira" costs only that entry. The
    // other two survive, which is the count of 2 in the message.
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetInt("coins"), 20);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(
        Log::Contains("PrefStore: damaged save file prefs.dat and there is no previous copy, keeping 2 "
                      "undamaged values from prefs.dat"));
}

TEST_F(PrefStoreTest, BothCopiesUnreadableStartsEmptyAndSaysSo) {
    WriteOldAndNew();
    // The explicit length is needed because the text begins with a NUL, where a plain C string
    // would end: two odd bytes, a space and seven letters make 10.
    WriteBytes(dir_ / PrefStore::kFileName, std::string("\x00\xff garbage", 10));
    // An empty file counts as damaged, not as missing, and the message below says so.
    WriteBytes(dir_ / PrefStore::kBackupName, "");
    PrefStore store(dir_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(
        Log::Contains("PrefStore: damaged save file prefs.dat and the previous copy prefs.bak is damaged, "
                      "starting empty"));
}

TEST_F(PrefStoreTest, EveryTruncationOfTheMainFileIsCaught) {
    WriteOldAndNew();
    const std::string full = ReadBytes(dir_ / PrefStore::kFileName);
    // Starts at 0, so an empty main file is covered too, and stops before the full size, because
    // the whole file is intact and would give "new".
    for (std::size_t length = 0; length < full.size(); ++length) {
        WriteBytes(dir_ / PrefStore::kFileName, std::string_view(full).substr(0, length));
        PrefStore store(dir_);
        // Some cuts leave complete entries behind. With a good backup at hand the store must still
        // take the backup and not salvage the cut file.
        ASSERT_EQ(store.GetString("version"), "old") << "cut at " << length;
        ASSERT_EQ(store.values().size(), 2u) << "cut at " << length;
    }
}

TEST_F(PrefStoreTest, EverySingleByteChangeIsCaughtAndNothingForeignIsRead) {
    std::map<std::string, PrefStore::Value> values = {{"coins", 1234},
                                                      {"volume", 0.75f},
                                                      {"slots", std::string("[{\"item\":3}]")},
                                                      {"odd key\n", std::string("\0", 1)}};
    const std::string file = PrefStore::Serialize(values);
    // Without this baseline, a Parse that rejected everything would pass the loop below.
    ASSERT_TRUE(PrefStore::Parse(file).intact);
    ASSERT_EQ(PrefStore::Parse(file).values, values);

    std::mt19937 rng(7);
    for (std::size_t pos = 0; pos < file.size(); ++pos) {
        std::string damaged = file;
        // The mask lies between 1 and 255, so at least one bit flips and the byte is certain to
        // differ. The fixed seed makes a failure repeatable.
        damaged[pos] = static_cast<char>(damaged[pos] ^ (1 + rng() % 255));
        auto parsed = PrefStore::Parse(damaged);
        ASSERT_FALSE(parsed.intact) << "byte " << pos;
        // Whatever survives is a value that was really stored, never a changed one.
        for (const auto& [key, value] : parsed.values) {
            auto it = values.find(key);
            ASSERT_TRUE(it != values.end()) << "byte " << pos;
            ASSERT_EQ(it->second, value) << "byte " << pos;
        }
    }
}

// Feeds Parse three kinds of input in turn: noise, a valid file with edits, and lines pieced
// together from fragments of the format, which get further into the parser than noise does. Fixed
// seeds keep the rounds the same from run to run.
TEST_F(PrefStoreTest, ArbitraryBytesNeverCrashTheLoader) {
    const std::string valid = PrefStore::Serialize({{"a", 1}, {"b", 2.5f}, {"c", std::string("text")}});
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        switch (round % 3) {
            case 0:  // noise
                bytes.resize(rng() % 200);
                for (char& c : bytes) c = static_cast<char>(rng());
                break;
            case 1:  // a valid file with a few bytes changed, removed or repeated
                bytes = valid;
                // Makes one to four edits. The check for empty matters because erasing can remove
                // everything, and the remainder by a size of 0 on the next line would be
                // undefined.
                for (int edits = 1 + rng() % 4; edits > 0 && !bytes.empty(); --edits) {
                    std::size_t at = rng() % bytes.size();
                    // One edit in three erases; the rest are split evenly between inserting and
                    // overwriting, so each kind gets about a third. Both erase and substr stop at
                    // the end of the string when the length reaches past it.
                    if (rng() % 3 == 0)
                        bytes.erase(at, 1 + rng() % 8);
                    else if (rng() % 2 == 0)
                        bytes.insert(at, bytes.substr(at, 1 + rng() % 8));
                    else
                        bytes[at] = static_cast<char>(rng());
                }
                break;
            default:  // lines that look like ours
                bytes = "hearthvale-prefs 1\n";
                for (int lines = rng() % 6; lines > 0; --lines) {
                    const char* parts[] = {"i ",   "f ",          "s ",       "end ", "\\",
                                           "\\zz", "99999999999", "nan",      "1e99", " ",
                                           "\n",   "00000000",    "ffffffff", "-",    "x"};
                    for (int k = rng() % 8; k > 0; --k) bytes += parts[rng() % std::size(parts)];
                    bytes += '\n';
                }
        }
        // Only the untouched file may pass as whole; anything else is noticed as damage.
        if (PrefStore::Parse(bytes).intact) {
            // Edits can cancel out, for instance when an overwrite picks the byte already there,
            // so the bytes are compared with the valid file instead of expecting damage in each
            // edited round.
            ASSERT_EQ(bytes, valid) << "round " << round;
        }
        // This picks 30 of the 3000 rounds. Since 100 leaves a remainder of 1 when divided by 3,
        // rounds 0, 100 and 200 fall into different cases, and each kind of input reaches the disk
        // ten times.
        if (round % 100 == 0) {
            WriteBytes(dir_ / PrefStore::kFileName, bytes);
            PrefStore store(dir_);  // through the disk path as well
            if (bytes != valid) {
                ASSERT_FALSE(Log::Lines().empty()) << "round " << round;
            }
            // Cleared so that the next disk round cannot pass on a line logged by this one.
            Log::Clear();
        }
    }
}

TEST_F(PrefStoreTest, FlushIntoAFolderThatCannotExistFails) {
    WriteBytes(dir_ / "plain-file", "x");
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has; a permission bit would not stop root.
    PrefStore store(dir_ / "plain-file" / "saves");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    // A failed flush is not counted, and the value stays in memory for a later try.
    EXPECT_EQ(store.flushCount(), 0u);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(Log::Contains("PrefStore: cannot save"));
}

TEST_F(PrefStoreTest, FailedFlushLeavesTheOldFileAlone) {
    WriteOldAndNew();
    const std::string before = ReadBytes(dir_ / PrefStore::kFileName);
    fs::create_directory(dir_ / PrefStore::kTempName);  // the temporary file cannot be created

    PrefStore store(dir_);
    store.SetString("version", "newest");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(Log::Contains("PrefStore: cannot save"));
    EXPECT_EQ(store.GetString("version"), "newest");
    // The new contents go to the temporary file first, so a failure there must leave the main file
    // byte for byte as it was.
    EXPECT_EQ(ReadBytes(dir_ / PrefStore::kFileName), before);

    fs::remove(dir_ / PrefStore::kTempName);
    EXPECT_TRUE(store.Flush());  // and it recovers once the disk does
    EXPECT_EQ(PrefStore(dir_).GetString("version"), "newest");
}

TEST_F(PrefStoreTest, DiskFullHalfwayThroughLeavesTheOldFileAlone) {
    WriteOldAndNew();
    const std::string before = ReadBytes(dir_ / PrefStore::kFileName);
    // A file size limit makes write() fail partway, as a full disk does. It applies to the
    // whole process, so it is set in a child.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored above because by default it would kill the child. With it ignored,
        // writing past 64 bytes returns an error, and the 4096-byte text set below is sure to get
        // there.
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PrefStore store(dir_);
        store.SetString("version", std::string(4096, 'z'));
        // The verdict travels in the exit code, because a failed expectation in the child would
        // not reach the parent. Leaving through _exit also skips the fixture's TearDown, which
        // would delete the folder the parent is about to check.
        bool failed = !store.Flush() && Log::Contains("PrefStore: cannot save");
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush did not report the full disk";
    EXPECT_EQ(ReadBytes(dir_ / PrefStore::kFileName), before);
    // Whatever the child left under the temporary name must not disturb this load.
    EXPECT_EQ(PrefStore(dir_).GetString("version"), "new");
}

// The state the child commits for counter value n: every value derives from n, in all
// three kinds and with changing lengths, so a store mixed from two commits or cut short
// shows up.
constexpr int kStateKeys = 12;

// The kind follows from k % 3, four keys of each, and with the counter that makes 13 values. For n
// = 100, "key 0" holds 3100, "key 1" holds 100.125 and "key 2" holds "100" followed by three line
// breaks, as 100 % 97 is 3. Each call sets the same keys, so no value of an earlier n remains.
void WriteState(PrefStore& store, int n) {
    store.SetInt("counter", n);
    for (int k = 0; k < kStateKeys; ++k) {
        std::string key = "key " + std::to_string(k);
        switch (k % 3) {
            case 0:
                store.SetInt(key, n * 31 + k);
                break;
            case 1:
                store.SetFloat(key, static_cast<float>(n) + 0.125f * static_cast<float>(k));
                break;
            default:
                store.SetString(key, std::to_string(n) + std::string(static_cast<std::size_t>(n % 97), '\n'));
        }
    }
}

::testing::AssertionResult HoldsState(const PrefStore& store, int n) {
    // Builds the expected state with the same writer in a store without a folder, then compares
    // the whole maps, so a missing, extra or stale value fails too.
    PrefStore expected;
    WriteState(expected, n);
    if (store.values() == expected.values()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the store is not the state of counter " << n << " ("
                                         << store.values().size() << " values)";
}

// Each round forks a child that loads the store and commits one counter after another, reporting
// each through a pipe, until the parent kills it at a random moment. The parent then loads the
// folder itself and checks that the counter is no older than the last report and that all values
// belong to it. The folder carries over, so each child also starts from what the previous kill
// left.
TEST_F(PrefStoreTest, KilledWhileFlushingNeverLosesOrTearsACommit) {
    constexpr int kRounds = 200;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int committed = 0;  // highest counter whose Flush returned true in some child
    int seen = 0;       // counter found on disk after the previous kill
    int roundsWithCommits = 0;

    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            PrefStore store(dir_);
            int n = store.GetInt("counter", 0);
            // This first message is the counter as loaded, not a new commit. The parent takes it
            // as the sign to start its delay.
            if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(3);  // loaded, flushing from now on
            for (;;) {
                WriteState(store, ++n);
                // Codes 2 and 3 let the status printed by the parent tell a failed flush from a
                // failed pipe write.
                if (!store.Flush()) ::_exit(2);
                // Reported only once committed: the parent holds us to it.
                if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        // The delay counts from the moment the child has loaded and starts flushing, so that
        // on a slow machine the kills still land among flushes rather than during start-up.
        int reported = 0, before = committed;
        ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        // Every other round also waits for one commit first: on a loaded machine a flush can
        // take longer than the whole delay, and the kills must still land between flushes.
        if (round % 2 == 1) {
            ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
            committed = std::max(committed, reported);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The child's loop has no normal end, so any exit other than by the signal means that a
        // flush or a report failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        // Collects reports sent before the kill but not yet read. The parent has closed its own
        // write end and the child's went with the child, so read returns 0 once the pipe is
        // drained; with a write end still open it would block. Writes this small are atomic on a
        // pipe, so no report arrives in part.
        while (::read(pipeFds[0], &reported, sizeof reported) == sizeof reported)
            committed = std::max(committed, reported);
        ::close(pipeFds[0]);
        if (committed > before) ++roundsWithCommits;

        PrefStore store(dir_);
        int n = store.GetInt("counter", 0);
        ASSERT_GE(n, committed) << "round " << round << ": a committed flush was lost";
        // If 41 was the last report, the disk may hold 41, or 42 when the kill fell between the
        // rename and the report. It cannot hold 43, because the next flush starts only after the
        // report is written.
        ASSERT_LE(n, committed + 1) << "round " << round;
        ASSERT_GE(n, seen) << "round " << round << ": the counter went backwards";
        if (n == 0) {
            // A counter of 0 means that nothing was ever committed; values without a counter would
            // be a torn save.
            ASSERT_TRUE(store.values().empty()) << "round " << round;
        } else {
            ASSERT_TRUE(HoldsState(store, n)) << "round " << round;
        }
        seen = n;
        // A flush that finished its rename but was killed before reporting is committed too.
        committed = std::max(committed, n);
    }
    // Make sure the kills really landed among flushes, not only before the first one.
    EXPECT_GT(roundsWithCommits, kRounds / 10);
    // Goes into the test report and does not affect the result.
    RecordProperty("committed", committed);
}

// What a folder looks like to the tests below: each file's type, size and bytes.
std::string Snapshot(const fs::path& dir) {
    std::string out;
    for (const char* name : {PrefStore::kFileName, PrefStore::kBackupName, PrefStore::kTempName}) {
        const fs::path p = dir / name;
        std::error_code ec;
        // symlink_status does not follow links, so a link is recorded as a link with its target. A
        // FIFO is recorded by type alone, since opening it to read would block. A missing file has
        // a type of its own, so one that appears or vanishes changes the snapshot.
        const auto status = fs::symlink_status(p, ec);
        out += std::string(name) + ":" + std::to_string(static_cast<int>(status.type()));
        if (status.type() == fs::file_type::regular) out += ":" + ReadBytes(p);
        if (status.type() == fs::file_type::symlink) out += "->" + fs::read_symlink(p).string();
        out += '\n';
    }
    return out;
}

TEST_F(PrefStoreTest, OnlyARealChangeIsWritten) {
    WriteOldAndNew();
    const std::string before = Snapshot(dir_);
    PrefStore store(dir_);
    // Values set to what they already are, and deletions of keys that are not there.
    store.SetString("version", "new");
    store.SetInt("coins", 20);
    store.DeleteKey("absent");
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writeCount(), 0u);
    EXPECT_EQ(Snapshot(dir_), before) << "a flush of an unchanged store touched the disk";

    // Each kind of change is written, down to the sign of a zero.
    const std::vector<std::function<void(PrefStore&)>> changes = {
        [](PrefStore& s) { s.SetInt("coins", 21); },
        [](PrefStore& s) { s.SetFloat("coins", 21); },  // same number, another kind
        [](PrefStore& s) { s.SetString("coins", "21"); },
        [](PrefStore& s) { s.SetString("coins", "2"); },  // a shorter text in the room of the longer
        [](PrefStore& s) { s.SetFloat("volume", 0.0f); },
        [](PrefStore& s) { s.SetFloat("volume", -0.0f); },
        [](PrefStore& s) { s.DeleteKey("volume"); },
        [](PrefStore& s) { s.SetString("version", "newer"); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](store);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.writeCount(), i + 1) << "change " << i;
        EXPECT_EQ(PrefStore(dir_).values(), store.values()) << "change " << i;
    }
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(PrefStore(dir_).values().empty());
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.writeCount(), changes.size() + 1);
}

// A flush copies the long lines of entries that did not change since the last one: whatever
// changed in between (a value, its kind, a deletion, everything at once, keys before,
// among and after the others) the file must be the whole store as it now is. A line read
// from disk is never copied: this one holds an int written with a leading zero.
TEST_F(PrefStoreTest, EachFlushWritesTheWholeStoreAsItNowIs) {
    const std::string odd = "i padded 007";
    const std::string body = "hearthvale-prefs 1\n" + odd + " " + [&] {
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", Crc32(odd));
        return std::string(crc);
    }() + "\n";
    char end[32];
    std::snprintf(end, sizeof end, "end 1 %08x\n", Crc32(body));
    WriteBytes(dir_ / "prefs.dat", body + end);
    PrefStore store(dir_);
    ASSERT_EQ(store.GetInt("padded"), 7);
    const std::vector<std::function<void(PrefStore&)>> changes = {
        [](PrefStore& s) {
            for (int i = 0; i < 20; ++i) s.SetString("m" + std::to_string(i), std::string(300 + i, 'a' + i % 26));
        },
        [](PrefStore& s) {
            s.SetString("m5", "shorter");
            s.SetString("m3", std::string(400, 'z'));
        },
        [](PrefStore& s) { s.SetInt("a first", 1); },
        [](PrefStore& s) { s.SetFloat("m7", 1.5f); },
        [](PrefStore& s) { s.DeleteKey("m8"); },
        [](PrefStore& s) { s.SetString("m8", "back"); },
        [](PrefStore& s) {
            s.DeleteKey("m0");
            s.SetString("z last", "z");
            s.SetInt("m10", 3);
        },
        [](PrefStore& s) { s.DeleteAll(); },
        [](PrefStore& s) { s.SetString("m1", std::string(300, 'b')); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](store);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadBytes(dir_ / "prefs.dat"), PrefStore::Serialize(store.values())) << "change " << i;
    }
    EXPECT_EQ(store.writeCount(), changes.size());
}

TEST_F(PrefStoreTest, RequestedFlushesWaitForTheCallAndMakeOne) {
    PrefStore store(dir_);
    store.SetInt("a", 1);
    store.RequestFlush();
    store.SetInt("a", 2);
    store.RequestFlush();
    EXPECT_FALSE(fs::exists(dir_ / PrefStore::kFileName)) << "a request wrote before it was honoured";
    EXPECT_TRUE(store.FlushIfRequested());
    EXPECT_FALSE(store.flushRequested());
    // Two requests end in one write, which holds the value at the time of the call, 2, and not the
    // 1 set before the first request.
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_EQ(PrefStore(dir_).GetInt("a"), 2);
    store.SetInt("a", 3);  // set but not asked for: stays in memory
    // Having nothing requested counts as success, not as failure.
    EXPECT_TRUE(store.FlushIfRequested());
    EXPECT_EQ(PrefStore(dir_).GetInt("a"), 2);
    EXPECT_TRUE(store.Flush());  // a direct flush covers it, and any request made before it
    EXPECT_EQ(PrefStore(dir_).GetInt("a"), 3);
}

// Things that can stand where a save file should be and that the store must neither read
// through nor replace. The store finds them at load, says so, and writes nothing this run.
TEST_F(PrefStoreTest, ASaveFileThatCannotBeReadIsLeftAsItIs) {
    // Lies inside the test's folder, so it is cleaned up with it, but outside the save folder,
    // where links can point at it.
    const fs::path outside = dir_ / "outside";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    // Two link targets are needed: the existing one shows whether the store reads or writes
    // through a link, the absent one whether it creates a file through it.
    const Case kinds[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a symlink", [&](const fs::path& p) { fs::create_symlink(outside / "elsewhere", p); }},
        {"a dangling symlink", [&](const fs::path& p) { fs::create_symlink(outside / "nothing", p); }},
    };
    for (const char* file : {PrefStore::kFileName, PrefStore::kBackupName}) {
        for (const Case& kind : kinds) {
            SCOPED_TRACE(std::string(file) + " is " + kind.name);
            fs::remove_all(dir_ / "save");
            fs::remove_all(outside);
            fs::create_directories(outside);
            const fs::path save = dir_ / "save";
            {
                // A good save, saved twice so that both files exist; one is then replaced.
                PrefStore good(save);
                good.SetInt("coins", 500);
                ASSERT_TRUE(good.Flush());
                good.SetInt("coins", 600);
                ASSERT_TRUE(good.Flush());
            }
            WriteBytes(outside / "elsewhere", "someone else's file");
            fs::remove(save / file);
            kind.plant(save / file);
            // Taken after planting, so the planted thing itself must also survive the flushes.
            const std::string before = Snapshot(save);
            // An earlier combination may have logged the very message looked for below.
            Log::Clear();

            // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
            // plain open would hang the test.
            PrefStore store(save);  // a FIFO must not hold this up
            EXPECT_EQ(store.saveState(), PrefStore::SaveState::Unreadable);
            EXPECT_NE(store.saveNotice().find(file), std::string::npos) << store.saveNotice();
            EXPECT_TRUE(Log::Contains("PrefStore: cannot read save file " + std::string(file)));
            // The other copy still gives the player a game.
            EXPECT_EQ(store.GetInt("coins"), std::string(file) == PrefStore::kFileName ? 500 : 600);
            // A real change is needed: with nothing to write, an untouched folder would prove
            // little.
            store.SetInt("coins", 700);
            store.RequestFlush();
            EXPECT_FALSE(store.FlushIfRequested());
            EXPECT_FALSE(store.Flush());
            EXPECT_EQ(Snapshot(save), before);
            EXPECT_EQ(ReadBytes(outside / "elsewhere"), "someone else's file");
            EXPECT_FALSE(fs::exists(outside / "nothing"));
        }
    }
}

TEST_F(PrefStoreTest, TheTemporaryFileIsNeverWrittenThroughASymlink) {
    WriteOldAndNew();
    WriteBytes(dir_ / "victim", "keep me");
    fs::create_symlink(dir_ / "victim", dir_ / PrefStore::kTempName);
    PrefStore store(dir_);
    store.SetInt("coins", 30);
    // Unlike a folder under the temporary name, a link there must not make the flush fail: the
    // save goes through while the link's target stays as it was.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadBytes(dir_ / "victim"), "keep me");
    EXPECT_EQ(PrefStore(dir_).GetInt("coins"), 30);
}

TEST_F(PrefStoreTest, FailingFlushesAreSaidOnceAndClearWithTheNextGoodOne) {
    WriteOldAndNew();
    PrefStore store(dir_);
    EXPECT_EQ(store.saveState(), PrefStore::SaveState::Ok);
    EXPECT_TRUE(store.saveNotice().empty());
    fs::create_directory(dir_ / PrefStore::kTempName);
    WriteBytes(dir_ / PrefStore::kTempName / "x", "");  // a folder that cannot be removed in passing
    for (int i = 0; i < 3; ++i) {
        // A new value each time leaves something unsaved for every attempt.
        store.SetInt("coins", 100 + i);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(store.saveState(), PrefStore::SaveState::Failing);
    EXPECT_FALSE(store.saveNotice().empty());
    std::size_t said = 0;
    // Each matching line adds 1, so three failed flushes must have logged the failure a single
    // time.
    for (const auto& line : Log::Lines()) said += line.find("PrefStore: cannot save") != std::string::npos;
    EXPECT_EQ(said, 1u);

    fs::remove_all(dir_ / PrefStore::kTempName);
    EXPECT_TRUE(store.Flush());  // the values of the failed flushes are still owed to the disk
    EXPECT_EQ(store.saveState(), PrefStore::SaveState::Ok);
    EXPECT_TRUE(Log::Contains("PrefStore: saving works again"));
    EXPECT_EQ(PrefStore(dir_).GetInt("coins"), 102);
}

TEST_F(PrefStoreTest, WhenBothCopiesAreDamagedTheOneWithMoreValuesIsKept) {
    WriteOldAndNew();  // prefs.dat: new/20, prefs.bak: old/10
    {
        PrefStore intact(dir_);
        EXPECT_FALSE(intact.salvaged());
    }
    auto damage = [&](const char* name, const std::vector<std::string>& words) {
        std::string bytes = ReadBytes(dir_ / name);
        // Overwrites the first letter of the first match, so each word has to occur in the file;
        // "coins" becomes "#oins", which damages the entry through its key.
        for (const auto& w : words) bytes[bytes.find(w)] = '#';
        WriteBytes(dir_ / name, bytes);
    };
    damage(PrefStore::kFileName, {"new", "coins"});  // the newer copy keeps nothing
    damage(PrefStore::kBackupName, {"old"});         // the older one keeps the coins
    // What counts is the number of surviving values, 0 in the main file against 1 in the backup,
    // so the older copy is taken.
    PrefStore store(dir_);
    EXPECT_TRUE(store.salvaged());
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_FALSE(store.HasKey("version"));
    EXPECT_TRUE(Log::Contains("keeping 1 undamaged values from prefs.bak"));
}

TEST_F(PrefStoreTest, TheBackupsOwnValueCanBeAskedFor) {
    WriteOldAndNew();
    PrefStore store(dir_);
    ASSERT_TRUE(store.BackupValue("version").has_value());
    // The store itself holds "new"; the backup's value is read beside it and does not replace it.
    EXPECT_EQ(std::get<std::string>(*store.BackupValue("version")), "old");
    EXPECT_FALSE(store.BackupValue("absent").has_value());
    std::string bytes = ReadBytes(dir_ / PrefStore::kBackupName);
    bytes[bytes.find("old")] = 'O';
    WriteBytes(dir_ / PrefStore::kBackupName, bytes);
    // The store was loaded before this edit, so the result shows that the call looks at the file
    // afresh and not at something kept from the load.
    EXPECT_FALSE(store.BackupValue("version").has_value()) << "a damaged entry is not handed out";
    EXPECT_FALSE(PrefStore().BackupValue("version").has_value());
}

}  // namespace
}  // namespace hv
