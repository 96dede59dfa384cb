#include "game/content/ContentCache.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/content/ContentLoader.h"
#include "game/shell/GameUiKinds.h"
#include "tests/game/content/ContentTestSupport.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Moves a file's or folder's modification time an hour back: a later change then gives it
// a time the copy's stamp cannot hold, whatever the file system clock's tick.
void Backdate(const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1)); }

// The shipped content and its pictures (linked, not copied) in a folder of the test's own,
// with a cache folder beside them.
class ContentCacheTest : public ::testing::Test {
public:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("hv_cache_" + std::string(info->name()));
        fs::remove_all(root_);
        fs::create_directories(sprites());
        fs::copy(fs::path(HV_SHIPPED_CONTENT_DIR), content(), fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(test::ShippedAssetsDir() / "sprites"))
            fs::create_hard_link(e.path(), sprites() / e.path().filename());
        for (const auto& e : fs::recursive_directory_iterator(content())) Backdate(e.path());
        Backdate(sprites());
        options_ = GameContentOptions();
        options_.assetsDir = root_ / "assets";
        options_.cacheDir = root_ / "cache";
        options_.cacheSettleSeconds = 0;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path content() const { return root_ / "content"; }
    fs::path sprites() const { return root_ / "assets" / "sprites"; }
    fs::path cacheFile() const { return content_cache::CacheFile(content(), options_); }

    // Loads through LoadContent, which reads the copy when it can and writes one when not.
    GameContent Load() {
        GameContent c;
        std::vector<ContentError> errors;
        EXPECT_TRUE(LoadContent(content(), options_, c, errors)) << (errors.empty() ? "" : errors[0].ToString());
        return c;
    }
    bool ReadCopy(GameContent& out) const { return content_cache::Read(content(), options_.assetsDir, options_, out); }

    fs::path root_;
    ContentLoadOptions options_;
};

TEST_F(ContentCacheTest, ACopyIsWrittenAfterALoadAndReadsBackAsTheSameContent) {
    const GameContent fromFiles = Load();
    ASSERT_TRUE(fs::is_regular_file(cacheFile()));
    GameContent fromCopy;
    ASSERT_TRUE(ReadCopy(fromCopy));
    EXPECT_EQ(content_cache::Encode(fromCopy), content_cache::Encode(fromFiles));
    // A few values checked by themselves, so that a fault the encoding shares with its
    // reading (a value dropped on both sides) still shows.
    ASSERT_FALSE(fromCopy.catalogue.itemSprites.empty());
    EXPECT_EQ(fromCopy.catalogue.itemSprites[0].itemSpritesCategory[0].spriteData[0].productIDsData.ProductName,
              fromFiles.catalogue.itemSprites[0].itemSpritesCategory[0].spriteData[0].productIDsData.ProductName);
    const SlotSetData& set = fromCopy.board.gridSlot.at(0).SetOfItemManagers.at(0);
    EXPECT_EQ(set.myitems.merge, fromFiles.board.gridSlot[0].SetOfItemManagers[0].myitems.merge);
    EXPECT_FALSE(set.myitems.merge.empty());
    EXPECT_EQ(fromCopy.ui.size(), fromFiles.ui.size());
    EXPECT_EQ(fromCopy.ui.at("header").nodes.size(), fromFiles.ui.at("header").nodes.size());
    // Checked layouts come bound to the game's kinds, from the files and from the copy.
    EXPECT_EQ(fromFiles.ui.at("header").boundTo, "game");
    EXPECT_EQ(fromCopy.ui.at("header").boundTo, "game");
    EXPECT_EQ(fromCopy.theme.palette, fromFiles.theme.palette);
    EXPECT_EQ(fromCopy.areas.size(), fromFiles.areas.size());
    EXPECT_EQ(fromCopy.map.buildings.size(), fromFiles.map.buildings.size());

    // The next load takes the copy and still names the folders it was asked for.
    const GameContent again = Load();
    EXPECT_EQ(again.contentDir, content());
    EXPECT_EQ(again.assetsDir, options_.assetsDir);
    EXPECT_EQ(content_cache::Encode(again), content_cache::Encode(fromFiles));

    // Content checked with other options is another copy.
    ContentLoadOptions plain = options_;
    plain.uiKinds = nullptr;
    EXPECT_NE(content_cache::CacheFile(content(), plain), cacheFile());
    GameContent unused;
    EXPECT_FALSE(content_cache::Read(content(), plain.assetsDir, plain, unused));
    // The game's kinds are known by their name: another name is another copy, and so are
    // the same kinds left unnamed, which are keyed by their fields.
    for (std::string_view name : {std::string_view("other"), std::string_view()}) {
        UiKinds kinds = GameUiKinds();
        kinds.SetName(name);
        ContentLoadOptions other = options_;
        other.uiKinds = &kinds;
        EXPECT_NE(content_cache::CacheFile(content(), other), cacheFile()) << name;
        EXPECT_FALSE(content_cache::Read(content(), other.assetsDir, other, unused)) << name;
    }
}

TEST_F(ContentCacheTest, ACopyIsNotUsedOnceAnythingItWasMadeFromChanged) {
    struct Case {
        const char* what;
        std::function<void(const ContentCacheTest&)> change;
    };
    const std::vector<Case> cases = {
        {"a file's text",
         [](const auto& t) {
             WriteBytes(t.content() / "economy.json", ReadBytes(t.content() / "economy.json") + " ");
         }},
        {"a file's time alone",
         [](const auto& t) { fs::last_write_time(t.content() / "ui/board.json", fs::file_time_type::clock::now()); }},
        {"a file replaced by another of the same size",
         [](const auto& t) {
             const fs::path f = t.content() / "map.json";
             WriteBytes(t.root_ / "map.json", ReadBytes(f));
             fs::rename(t.root_ / "map.json", f);
         }},
        {"an area file added", [](const auto& t) { WriteBytes(t.content() / "areas/area9.json", "{}"); }},
        {"a layout file removed", [](const auto& t) { fs::remove(t.content() / "ui/flights.json"); }},
        {"a picture removed", [](const auto& t) { fs::remove(fs::directory_iterator(t.sprites())->path()); }},
        {"a picture added", [](const auto& t) { WriteBytes(t.sprites() / "new_picture.png", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(options_.cacheDir);
        Load();
        GameContent copy;
        ASSERT_TRUE(ReadCopy(copy));
        c.change(*this);
        EXPECT_FALSE(ReadCopy(copy));
        TearDown();
        SetUp();
    }
}

TEST_F(ContentCacheTest, AnEditedFileIsReadFromTheFileAndItsCopyMadeAgain) {
    Load();
    nlohmann::json economy = nlohmann::json::parse(ReadBytes(content() / "economy.json"));
    economy["GameKeys"]["StartCoins"] = 4321;
    WriteBytes(content() / "economy.json", economy.dump(2));
    EXPECT_EQ(Load().economy.GameKeys.StartCoins, 4321);
    GameContent copy;
    ASSERT_TRUE(ReadCopy(copy));
    EXPECT_EQ(copy.economy.GameKeys.StartCoins, 4321);
}

TEST_F(ContentCacheTest, ADamagedOrForeignCopyIsNotUsedAndTheFilesAreReadInstead) {
    const GameContent fromFiles = Load();
    const std::string good = ReadBytes(cacheFile());
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flippedPayload = good, flippedHead = good, flippedCount = good;
    // A letter of a text: the copy still decodes, into other content; only its checksum
    // tells.
    const std::size_t text = good.rfind("MergeLevelIndex");
    ASSERT_NE(text, std::string::npos);
    flippedPayload[text] ^= 0x20;
    flippedHead[30] ^= 0x01;
    flippedCount[good.size() / 2] ^= 0x80;
    const std::vector<Case> cases = {
        {"empty", ""},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"the head alone", good.substr(0, 200)},
        {"one byte more", good + "x"},
        {"a byte of the payload flipped", flippedPayload},
        {"a byte of the head flipped", flippedHead},
        {"a byte in the middle flipped", flippedCount},
        {"not a copy at all", std::string(good.size(), '\x7f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(cacheFile(), c.bytes);
        GameContent copy;
        EXPECT_FALSE(ReadCopy(copy));
        EXPECT_EQ(content_cache::Encode(Load()), content_cache::Encode(fromFiles));
    }
    // A link at the copy's place is not followed, even to a good copy.
    WriteBytes(root_ / "elsewhere.bin", good);
    fs::remove(cacheFile());
    fs::create_symlink(root_ / "elsewhere.bin", cacheFile());
    GameContent copy;
    EXPECT_FALSE(ReadCopy(copy));
}

TEST_F(ContentCacheTest, DecodingRefusesEveryCutAndSurvivesDamage) {
    const std::string bytes = content_cache::Encode(Load());
    GameContent out;
    ASSERT_TRUE(content_cache::Decode(bytes, out));
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t cut = bytes.size() * i / 256;
        EXPECT_FALSE(content_cache::Decode(std::string_view(bytes).substr(0, cut), out)) << cut;
    }
    // Damage the checksum would catch, given to the decoder itself: it may read a wrong
    // value, but it must never read outside the bytes or run out of memory.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::string damaged = bytes;
        for (int k = 0; k < 4; ++k) damaged[rng() % damaged.size()] = static_cast<char>(rng());
        static_cast<void>(content_cache::Decode(damaged, out));
    }
}

// A cell names its designer record by its place among the set's records: a copy naming
// one the set does not have is refused, never read as a text outside the list.
TEST_F(ContentCacheTest, DecodingRefusesACellRecordOutsideItsSet) {
    GameContent content = Load();
    SetItemsData& first = content.board.gridSlot.at(0).SetOfItemManagers.at(0).myitems;
    ASSERT_FALSE(first.merge.empty());
    GameContent out;
    first.merge.back() = static_cast<std::uint32_t>(first.records.size() - 1);
    EXPECT_TRUE(content_cache::Decode(content_cache::Encode(content), out));
    first.merge.back() = static_cast<std::uint32_t>(first.records.size());
    EXPECT_FALSE(content_cache::Decode(content_cache::Encode(content), out));
}

TEST_F(ContentCacheTest, NoCopyIsMadeOfSourcesChangedMomentsAgo) {
    options_.cacheSettleSeconds = 2;
    // Just changed: the copy's stamp could miss a second change within the same clock tick.
    WriteBytes(content() / "settings.json", ReadBytes(content() / "settings.json"));
    Load();
    EXPECT_FALSE(fs::exists(cacheFile()));
    // A folder made moments ago holds only fresh sources (their change times are new even
    // where their modification times were set back).
    fs::remove_all(options_.cacheDir);
    const fs::path fresh = root_ / "fresh";
    fs::copy(content(), fresh, fs::copy_options::recursive);
    GameContent c;
    std::vector<ContentError> errors;
    ASSERT_TRUE(LoadContent(fresh, options_, c, errors));
    EXPECT_FALSE(fs::exists(content_cache::CacheFile(fresh, options_)));
}

}  // namespace
}  // namespace hv
