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

    static constexpr const char* kNames[] = {"HEARTHVALE_SAVE_DIR", "XDG_DATA_HOME", "HOME", "TMPDIR",
                                             "XDG_RUNTIME_DIR"};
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

TEST_F(SaveFolderTest, RunFoldersArePrivateAndOnlyThoseRemovedAtTheEndGoToMemory) {
    fs::create_directories(root_ / "run");
    fs::create_directories(root_ / "tmp");
    std::ofstream(root_ / "plain-file") << "x";
    const fs::path systemTemp = fs::temp_directory_path();
    struct Case {
        const char* tmpdir;   // relative to root_, or null for unset
        const char* runtime;  // likewise
        RunFolderUse use;
        fs::path expectedBase;  // empty: anywhere but under the runtime folder given
    };
    const Case cases[] = {
        {nullptr, "run", RunFolderUse::kRemovedAtEnd, root_ / "run"},
        {nullptr, "run", RunFolderUse::kMayBeKept, systemTemp},
        {"tmp", "run", RunFolderUse::kRemovedAtEnd, root_ / "tmp"},
        {"tmp", "run", RunFolderUse::kMayBeKept, root_ / "tmp"},
        {nullptr, "plain-file", RunFolderUse::kRemovedAtEnd, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tmpdir ? c.tmpdir : "-") + " " + (c.runtime ? c.runtime : "-") + " " +
                     (c.use == RunFolderUse::kRemovedAtEnd ? "removed" : "kept"));
        c.tmpdir ? Set("TMPDIR", root_ / c.tmpdir) : static_cast<void>(::unsetenv("TMPDIR"));
        c.runtime ? Set("XDG_RUNTIME_DIR", root_ / c.runtime) : static_cast<void>(::unsetenv("XDG_RUNTIME_DIR"));
        const fs::path made = MakeRunFolder("hv-run-", c.use);
        ASSERT_FALSE(made.empty());
        std::error_code ec;
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_EQ(made.filename().string().rfind("hv-run-", 0), 0u);
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
        if (c.expectedBase.empty())
            EXPECT_NE(made.parent_path(), root_ / c.runtime);
        else
            EXPECT_EQ(made.parent_path(), c.expectedBase);
        fs::remove_all(made, ec);
    }
}

}  // namespace
}  // namespace hv
