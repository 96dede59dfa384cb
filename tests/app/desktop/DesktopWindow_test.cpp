// The real game binary with its real window, under a virtual X server: a short script is
// played through the window's own event queue, the window closes, and the save it leaves
// is read back by a fresh headless start. Without a display at all, `play` plays nothing and
// leaves the save alone.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/driver/Session.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"

namespace hv {
namespace {

const std::string kBinary = std::string(HV_BINARY_DIR) + "/app/hearthvale";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((d + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string LastLine(const std::string& text) {
    std::string last;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) last = l;
    return last;
}

struct DesktopWindowTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hv-window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "save");
        ASSERT_TRUE(std::filesystem::exists(kBinary)) << "build the hearthvale binary first";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Runs the game with SDL kept off the sound card and drawing with the software renderer
    // (the screenshots' drawing path; a virtual X server has no GPU, and its stand-in GL
    // driver keeps memory the leak checker of a sanitized build would blame on us). The
    // suppressions cover what SDL's session-bus connection leaves behind. Returns the exit
    // status.
    int Run(const std::string& prefix, const std::string& args) {
        const std::string leaks =
            std::string("LSAN_OPTIONS=suppressions=") + HV_SOURCE_DIR + "/tests/app/desktop/lsan-sdl.supp";
        std::string cmd = "cd '" + dir.string() + "' && " + prefix +
                          " env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 " +
                          leaks + " '" + kBinary + "' play --save save " + args + " > out.txt 2> err.txt";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(DesktopWindowTest, AScriptPlaysThroughTheWindowAndTheSaveKeepsIt) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "no xvfb-run on PATH";
    // The shipped board's two level-2 throwers (row 4, cells 3 and 5) merge; a touch tap
    // arrives with its mouse copy; the window loses focus and gets it back; then it closes.
    std::ofstream(dir / "play.txt") << "wait 0.3\n"
                                       "drag-cell 0 3 3 0 3 5\n"
                                       "wait 0.2\n"
                                       "touch 0 -6\n"
                                       "background\n"
                                       "wait 0.2\n"
                                       "foreground\n"
                                       "wait 0.2\n"
                                       "close\n";
    ASSERT_EQ(Run("timeout 120 xvfb-run -a -s '-screen 0 1024x1024x24'", "--script play.txt"), 0)
        << Slurp(dir / "err.txt");
    auto summary = nlohmann::json::parse(LastLine(Slurp(dir / "out.txt")));
    EXPECT_TRUE(summary["scriptDone"].get<bool>());
    // The drag is a press, six moves and a release; the touch is one press and one release.
    EXPECT_EQ(summary["pointerEvents"].get<int>(), 10);
    EXPECT_GE(summary["storeFlushes"].get<int>(), 2) << "going to the background and quitting both flush";
    EXPECT_GT(summary["frames"].get<int>(), 10);

    SessionOptions o;
    o.saveDir = dir / "save";
    o.contentDir = std::filesystem::path(HV_SOURCE_DIR) / "content";
    Session again(o);
    ASSERT_TRUE(again.Start());
    ItemSlotInfo* merged = CellAt(0, 3, 5);
    ItemSlotInfo* emptied = CellAt(0, 3, 3);
    ASSERT_TRUE(merged && emptied);
    ASSERT_TRUE(merged->MergeItemStore.get()) << "the merged thrower was saved";
    EXPECT_EQ(merged->MergeItemStore.get()->merge.MergeLevelIndex, 3);
    EXPECT_FALSE(emptied->MergeItemStore.get());
}

TEST_F(DesktopWindowTest, WithoutADisplayPlaySaysHowToDriveAndLeavesTheSaveAlone) {
    {
        SessionOptions o;
        o.saveDir = dir / "save";
        o.contentDir = std::filesystem::path(HV_SOURCE_DIR) / "content";
        Session s(o);
        ASSERT_TRUE(s.Start());
        s.Wait(1);
        s.Quit();
    }
    auto listing = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : std::filesystem::directory_iterator(dir / "save"))
            files.emplace_back(e.path().filename().string(), Slurp(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", ""), 3) << Slurp(dir / "err.txt");
    const std::string err = Slurp(dir / "err.txt");
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("hearthvale drive"), std::string::npos) << err;
    EXPECT_EQ(Slurp(dir / "out.txt"), "") << "nothing was played";
    EXPECT_EQ(listing(), before) << "the save folder is exactly as it was";
}

TEST_F(DesktopWindowTest, ABadScriptLineNeverOpensTheWindow) {
    std::ofstream(dir / "bad.txt") << "wait 1\nfly 2 3\n";
    EXPECT_EQ(Run("env -u DISPLAY", "--script bad.txt"), 2);
    EXPECT_NE(Slurp(dir / "err.txt").find("line 2: unknown command 'fly'"), std::string::npos)
        << Slurp(dir / "err.txt");
}

}  // namespace
}  // namespace hv
