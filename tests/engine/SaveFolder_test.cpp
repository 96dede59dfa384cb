/*
 * Checks which folder is chosen for saves: the argument comes first, then the three environment
 * variables in the order of kNames. Every test starts with those variables unset and a new
 * temporary folder as root, so the machine's own settings can't change the outcome.
 */
#include "engine/persist/SaveFolder.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Sets the three variables the lookup reads for one test and puts the real ones back.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hv-savefolder-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so pattern is the real path
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied before unsetenv, which may invalidate the pointer. An empty
            // optional keeps "not set" apart from "set to nothing".
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        Log::Clear();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
        // With an error code, a failed removal doesn't throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Set(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

    static constexpr const char* kNames[] = {"HEARTHVALE_SAVE_DIR", "XDG_DATA_HOME", "HOME"};
    fs::path root_;
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SaveFolderTest, EachSourceWinsOverTheOnesAfterIt) {
    // Sources are added from weakest to strongest and never unset, so each call has to pass over
    // those set before it.
    Set("HOME", root_ / "home");
    EXPECT_EQ(ResolveSaveFolder(""), root_ / "home" / ".local" / "share" / "hearthvale");

    Set("XDG_DATA_HOME", root_ / "data");
    EXPECT_EQ(ResolveSaveFolder(""), root_ / "data" / "hearthvale");

    Set("HEARTHVALE_SAVE_DIR", root_ / "from-env");
    EXPECT_EQ(ResolveSaveFolder(""), root_ / "from-env");

    EXPECT_EQ(ResolveSaveFolder((root_ / "from-option").string()), root_ / "from-option");

    for (const char* made : {"home/.local/share/hearthvale", "data/hearthvale", "from-env", "from-option"})
        EXPECT_TRUE(fs::is_directory(root_ / made)) << made;
}

TEST_F(SaveFolderTest, EmptyOrRelativeVariablesAreIgnored) {
    Set("HOME", root_ / "home");
    ::setenv("HEARTHVALE_SAVE_DIR", "", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(ResolveSaveFolder(""), root_ / "home" / ".local" / "share" / "hearthvale");
}

TEST_F(SaveFolderTest, AFolderThatCannotBeMadeIsStillReturnedAndLogged) {
    // A regular file in the place of a parent folder makes creation fail whatever the user's
    // rights. The temporary stream closes at the end of this statement, so the file exists from
    // here on.
    std::ofstream(root_ / "plain-file") << "x";
    fs::path wanted = root_ / "plain-file" / "saves";
    EXPECT_EQ(ResolveSaveFolder(wanted.string()), wanted);
    EXPECT_TRUE(Log::Contains("SaveFolder: cannot create"));
}

}  // namespace
}  // namespace hv
