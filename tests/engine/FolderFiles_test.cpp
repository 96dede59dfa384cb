// The listing must type every entry as the library's directory iterator would (links
// followed), and a read (by a file's path or within a folder held open) must tell a
// missing file, a folder, an oversized file and a readable one apart, reusing the buffer
// it is given.
#include "engine/platform/FolderFiles.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace hv {
namespace {

namespace fs = std::filesystem;

class FolderFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hv-folderfiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    fs::path root_;
};

TEST_F(FolderFilesTest, ListsEveryEntryWithWhetherItIsARegularFile) {
    Write(root_ / "a.png", "x");
    fs::create_directory(root_ / "folder.png");
    fs::create_symlink(root_ / "a.png", root_ / "link.png");
    fs::create_symlink(root_ / "gone.png", root_ / "dangling.png");
    fs::create_directory_symlink(root_ / "folder.png", root_ / "folderlink.png");

    std::vector<FolderFiles::Entry> entries;
    ASSERT_TRUE(FolderFiles::List(root_, entries));
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& e : entries) seen.emplace_back(e.name, e.regular);
    std::sort(seen.begin(), seen.end());
    std::vector<std::pair<std::string, bool>> expected;
    for (const auto& e : fs::directory_iterator(root_)) {
        std::error_code ec;
        expected.emplace_back(e.path().filename().string(), e.is_regular_file(ec));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 5u);

    entries.clear();
    EXPECT_FALSE(FolderFiles::List(root_ / "missing", entries));
    EXPECT_FALSE(FolderFiles::List(root_ / "a.png", entries));
    EXPECT_TRUE(entries.empty());

    // No folder is told apart from one that could not be listed: only the first is the
    // "not found" a caller reports. A link to a folder is a folder.
    const auto listing = [](const fs::path& folder) {
        return FolderFiles::ForEachEntry(folder, [](std::string_view, bool) {});
    };
    EXPECT_EQ(listing(root_ / "missing"), FolderFiles::ListResult::NotAFolder);
    EXPECT_EQ(listing(root_ / "a.png"), FolderFiles::ListResult::NotAFolder);
    EXPECT_EQ(listing(root_ / "dangling.png"), FolderFiles::ListResult::NotAFolder);
    EXPECT_EQ(listing(root_ / "folderlink.png"), FolderFiles::ListResult::Done);
}

TEST_F(FolderFilesTest, ReadTellsEachCaseApart) {
    Write(root_ / "text.json", "{\"a\": 1}");
    Write(root_ / "empty.json", "");
    Write(root_ / "big.json", std::string(65, 'x'));
    fs::create_directory(root_ / "folder.json");
    struct Case {
        const char* name;
        FolderFiles::ReadResult result;
        const char* text;  // what is read, when it is
    };
    const Case cases[] = {
        {"text.json", FolderFiles::ReadResult::Ok, "{\"a\": 1}"},
        {"empty.json", FolderFiles::ReadResult::Ok, ""},
        {"big.json", FolderFiles::ReadResult::TooLarge, nullptr},
        {"folder.json", FolderFiles::ReadResult::Missing, nullptr},
        {"missing.json", FolderFiles::ReadResult::Missing, nullptr},
    };
    // The same read by the file's path, and by its name within the folder held open.
    const FolderFiles::Folder folder(root_);
    ASSERT_TRUE(folder.ok());
    for (const Case& c : cases) {
        for (const bool held : {false, true}) {
            std::string buffer = "left over from the last file, longer than any here";
            const auto result = held ? folder.Read(c.name, 64, buffer) : FolderFiles::Read(root_ / c.name, 64, buffer);
            EXPECT_EQ(result, c.result) << c.name << (held ? " in the folder held open" : "");
            if (c.text) {
                EXPECT_EQ(buffer, c.text) << c.name;
            }
        }
    }
    EXPECT_FALSE(FolderFiles::Folder(root_ / "missing").ok());
    EXPECT_FALSE(FolderFiles::Folder(root_ / "text.json").ok());
}

}  // namespace
}  // namespace hv
