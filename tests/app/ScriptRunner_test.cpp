#include "app/driver/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/driver/Session.h"
#include "app/driver/StateDump.h"
#include "engine/core/Log.h"

namespace hv {
namespace {

struct DriverTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hv-driver-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs a script in a fresh session; returns the exit status and the dump lines.
    int Run(const std::string& script, std::vector<nlohmann::json>* dumps = nullptr, ScriptError* err = nullptr,
            bool fixture = false, std::ostream* warnings = nullptr) {
        SessionOptions o;
        o.saveDir = dir;
        // The fixture content gives a board with known cells for tests that use fixed cell
        // addresses; otherwise the shipped content is loaded.
        o.contentDir = std::filesystem::path(HV_SOURCE_DIR) / (fixture ? "tests/fixtures/content" : "content");
        Session s(o);
        std::ostringstream out;
        ScriptRunner r(s, out);
        r.SetWarnings(warnings);
        int rc = r.Run(script);
        // The error is copied out here because the runner ends with this call.
        if (err) *err = r.error();
        if (dumps) {
            std::istringstream in(out.str());
            // The parser throws on a line that is not JSON, so stray output fails the test. Dumps
            // are appended, so a caller that uses its vector again has to clear it first.
            for (std::string line; std::getline(in, line);) dumps->push_back(nlohmann::json::parse(line));
        }
        return rc;
    }
};

TEST_F(DriverTest, BadLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"start\nfly 1 2\n", 2, "unknown command 'fly'"},
        {"wait 1\n", 1, "needs a started game"},
        {"# comment\n\nstart\nwait -1\n", 4, "not a number"},
        {"start\nwait nan\n", 2, "not a number"},
        {"start\nseed 3\n", 2, "before 'start'"},
        {"clock 2027-02-30T25:00:00\n", 1, "not a date"},
        {"start\ntap 1\n", 2, "takes 2 argument"},
        {"start\ntimezone 5\n", 2, "not an offset"},
        {"start\ndump bogus\n", 2, "unknown section"},
        {"start\nquit\nwait 1\n", 3, "after 'quit'"},
        {"start\ntap-object Nowhere\n", 2, "no object named"},
        {"start\nframes 1e3\n", 2, "whole number"},
        {"start\nstart\n", 2, "twice"},
        {"start\nbackground\ndump time\ntap-cell 0 0 0\n", 4, "in the background"},
        {"reopen\n", 1, "needs a started game"},
        {"start\nclock 2027-03-01T09:00:00Z\n", 2, "before 'start'"},
    };
    for (const auto& c : cases) {
        ScriptError e;
        EXPECT_EQ(Run(c.script, nullptr, &e), 2) << c.script;
        EXPECT_EQ(e.line, c.line) << c.script;
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.script << " -> " << e.message;
    }
}

TEST_F(DriverTest, ClockMovesWithFramesShiftsAndClosedTime) {
    std::vector<nlohmann::json> d;
    // Two kinds of time are told apart here: frames, which advance only while the game plays, and
    // the wall clock, which also moves in the background, on a shift and while the app is closed.
    ASSERT_EQ(Run("clock 2027-03-01T09:00:00+01:00\n"
                  "start\n"
                  "dump time\n"
                  "wait 2   # two seconds of play\n"
                  "dump time\n"
                  "background\n"
                  "wait 600\n"
                  "foreground\n"
                  "clock-shift -60\n"
                  "timezone -05:00\n"
                  "dump time\n"
                  "reopen 3600\n"
                  "dump time log\n",
                  &d),
              0);
    // One line per dump command: 'dump time log' puts both sections into a single object.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["time"]["wallClock"], "2027-03-01T09:00:00+01:00");
    EXPECT_EQ(d[0]["time"]["frame"], 1);
    // The start runs frame 1, and two seconds at 60 frames a second add 120.
    EXPECT_EQ(d[1]["time"]["frame"], 121);
    EXPECT_EQ(d[1]["time"]["wallClock"], "2027-03-01T09:00:02+01:00");
    // In the background only the clock moves; coming back runs one frame.
    EXPECT_EQ(d[2]["time"]["frame"], 122);
    // 09:00:02 plus 600 s in the background minus the 60 s shift is 09:09:02 at +01:00, which is
    // 08:09:02 UTC and so 03:09:02 at -05:00. The time zone changes how the moment is shown, not
    // the moment itself.
    EXPECT_EQ(d[2]["time"]["wallClock"], "2027-03-01T03:09:02-05:00");
    // A new app start: frames count from the start again, the clock kept going.
    EXPECT_EQ(d[3]["time"]["frame"], 1);
    // 3600 s of closed time on top of 03:09:02; the time zone set before the reopen still holds.
    EXPECT_EQ(d[3]["time"]["wallClock"], "2027-03-01T04:09:02-05:00");
    EXPECT_TRUE(d[3]["log"].is_array());
}

TEST_F(DriverTest, PathsInScriptsStayInsideTheSaveFolder) {
    // An empty result means refusal. 'a/../../x.png' goes into a folder first and then climbs out,
    // and './x.png' is refused although it would stay inside.
    for (const char* bad : {"/etc/passwd", "../x.png", "a/../../x.png", "", "./x.png"})
        EXPECT_TRUE(ScriptRunner::ConfinedPath(dir, bad).empty()) << bad;
    // The folder 'shots' does not exist at this point, so a path is accepted without its folder
    // being there.
    EXPECT_EQ(ScriptRunner::ConfinedPath(dir, "shots/a.png"), dir / "shots/a.png");
}

TEST_F(DriverTest, QuitFlushesTheStoreSoAReopenedAppReadsIt) {
    SessionOptions o;
    o.saveDir = dir;
    Session s(o);
    ASSERT_TRUE(s.Start());
    // Set after the last frame and never asked to be flushed: only the quit can save it.
    s.engine().prefs().SetInt("QuitProbe", 7);
    // Taken right before the quit, so that a higher count afterwards can only come from Quit.
    const std::uint64_t writes = s.engine().prefs().writeCount();
    s.Quit();
    EXPECT_GT(s.engine().prefs().writeCount(), writes);
    ASSERT_TRUE(s.Reopen(0));
    EXPECT_EQ(s.engine().prefs().GetInt("QuitProbe", 0), 7);

    std::vector<nlohmann::json> d;
    // The same value once more through a script: this Session is a new one on the same folder, so
    // the 7 has to come from disk.
    ASSERT_EQ(Run("start\nquit\nreopen\ndump prefs\n", &d), 0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["prefs"]["QuitProbe"], 7);
}

TEST_F(DriverTest, TheSaveSectionTellsWhenProgressIsNotKept) {
    std::vector<nlohmann::json> d;
    ASSERT_EQ(Run("start\nwait 1\ndump save\n", &d), 0);
    EXPECT_EQ(d[0]["save"]["state"], "ok");
    EXPECT_TRUE(d[0]["save"]["notice"].is_null());

    // Saving starts failing in the middle of play (the temporary file's name is taken by a
    // folder that cannot be removed), then works again.
    {
        SessionOptions o;
        o.saveDir = dir;
        Session s(o);
        ASSERT_TRUE(s.Start());
        // The inner folder makes the outer one non-empty, and a plain remove refuses to delete
        // such a folder.
        std::filesystem::create_directories(dir / PrefStore::kTempName / "x");
        // A changed value gives the store something to write when the game goes to the background,
        // which is where the failure shows.
        s.engine().prefs().SetInt("Probe", 1);
        s.Background();
        nlohmann::json dump = StateDump().Build(s, {"save"});
        EXPECT_EQ(dump["save"]["state"], "failing");
        EXPECT_NE(dump["save"]["notice"].get<std::string>().find("cannot be saved"), std::string::npos);
        s.Foreground();
        std::filesystem::remove_all(dir / PrefStore::kTempName);
        // Another change, so that there is something to save again; the state must return to ok
        // within the same session, without a restart.
        s.engine().prefs().SetInt("Probe", 2);
        s.Background();
        EXPECT_EQ(StateDump().Build(s, {"save"})["save"]["state"], "ok");
    }

    // A backup that is not a file: the game plays, says so, and leaves it alone.
    std::filesystem::remove(dir / PrefStore::kBackupName);
    // The backup file had to go first, as a folder cannot be created where a file has the same
    // name.
    std::filesystem::create_directory(dir / PrefStore::kBackupName);
    d.clear();
    // A dump is still allowed after 'quit', unlike 'wait', so the state is read once the final
    // save has been tried.
    ASSERT_EQ(Run("start\nwait 1\nquit\ndump save\n", &d), 0);
    EXPECT_EQ(d[0]["save"]["state"], "unreadable");
    EXPECT_NE(d[0]["save"]["notice"].get<std::string>().find(PrefStore::kBackupName), std::string::npos);
    // Neither the start nor the save on quitting may have replaced the folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir / PrefStore::kBackupName));
}

TEST_F(DriverTest, QuitAndReopenGivesBackTheSameBoard) {
    std::vector<nlohmann::json> d;
    // A drag names grid, slot set and cell for the source and then for the target. The first one
    // merges cell 3 into cell 5 of set 2, the second moves the result into storage, and the third
    // must change nothing without stopping the script. The last argument of Run selects the
    // fixture content.
    ASSERT_EQ(Run("start\nquit\nreopen\nwait 4\n"
                  "drag-cell 0 2 3 0 2 5   # two parts make the next part\n"
                  "drag-cell 0 2 5 storage 0 0\n"
                  "drag-cell 0 0 0 0 1 0   # covered: stays\n"
                  "wait 1\ndump grids storage\nquit\nreopen 30\nwait 1\ndump grids storage\n",
                  &d, nullptr, true),
              0);
    ASSERT_EQ(d.size(), 2u);
    // Cell 3 was the source of the merge, so it has to be empty.
    EXPECT_TRUE(d[0]["grids"][0]["slotSets"][2]["cells"][3]["item"].is_null());
    EXPECT_EQ(d[0]["storage"]["stacks"].size(), 1u);
    // Selection and pulses are not saved, and thrower recharge time runs on while the app
    // is closed; everything else comes back as it was.
    auto forget = [](nlohmann::json& c) {
        c.erase("selected");
        c.erase("pulsing");
        // An empty cell has null here, and erasing a key from null would throw.
        if (c["item"].is_object()) c["item"].erase("TimeLeft");
    };
    // Pointers, so that the fields are removed from the dumps themselves and not from copies.
    for (auto* dump : {&d[0], &d[1]}) {
        for (auto& g : (*dump)["grids"])
            for (auto& set : g["slotSets"])
                for (auto& c : set["cells"]) forget(c);
        for (auto& c : (*dump)["storage"]["cells"]) forget(c);
    }
    EXPECT_EQ(d[0]["grids"], d[1]["grids"]);
    EXPECT_EQ(d[0]["storage"], d[1]["storage"]);
}

// Ads and remote values answer from worker threads, yet a replay must print the same bytes:
// every answer lands at a frame fixed by the game's clock, however the threads are
// scheduled. Half the runs fetch a document that is there, half one that is missing, and
// one ad unit never fills, so failures, retries and successes all take part.
TEST_F(DriverTest, ReplaysWithAdsAndRemoteValuesPrintTheSameBytes) {
    const std::string script =
        "clock 2027-03-01T09:00:00+01:00\n"
        "start\n"
        "wait 0.4\n"
        "dump log\n"
        "wait 3\n"
        "background\n"
        "wait 30\n"
        "foreground\n"
        "dump log\n"
        "reopen 120\n"
        "wait 2\n"
        "dump log prefs\n";
    std::ofstream(dir / "remote.json") << R"({"AdDelay": 30, "FirstAdLvl": 4})";
    // The expected output for each kind of run: index 0 with the document present, index 1 with it
    // missing.
    std::string first[2];
    for (int run = 0; run < 30; ++run) {
        const bool present = run % 2 == 0;
        // Each run has its own save folder; progress kept from an earlier run would change the
        // prefs in the dump.
        std::filesystem::path save = dir / ("run" + std::to_string(run));
        std::filesystem::create_directories(save);
        std::ofstream(save / "settings.json")
            << R"({"remoteValues": {"url": "file://)" << (dir / (present ? "remote.json" : "missing.json")).string()
            << R"("}, "ads": {"failingUnits": ["local-interstitial"]}})";
        SessionOptions o;
        o.saveDir = save;
        o.contentDir = std::filesystem::path(HV_SOURCE_DIR) / "content";
        Session session(o);
        std::ostringstream out;
        Log::Clear();  // the first dump shows the log from the start of the process
        ASSERT_EQ(ScriptRunner(session, out).Run(script), 0);
        std::string& expected = first[present ? 0 : 1];
        // Runs 0 and 1 set the expected text for their kind, and the other 14 of each kind are
        // compared with it byte for byte.
        if (expected.empty()) {
            expected = out.str();
            // Equal output would prove little if nothing had happened, so the first run of each
            // kind must show the result of the fetch, an ad that loaded and one that failed.
            EXPECT_NE(expected.find(present ? "Remote data loaded and ready" : "Fetch encountered an error"),
                      std::string::npos);
            EXPECT_NE(expected.find("TolvekRewarded Loaded with ID Number0"), std::string::npos);
            EXPECT_NE(expected.find("TolvekInter Failed to Load"), std::string::npos);
        } else {
            ASSERT_EQ(out.str(), expected) << "run " << run;
        }
    }
}

TEST_F(DriverTest, EachSlotSetShowsTheIndexCellAddressesTakeAndAnEmptyCellWarns) {
    std::vector<nlohmann::json> d;
    ASSERT_EQ(Run("start\ndump grids\n", &d), 0);
    // On the shipped board a slot set's id is its index plus one, so only the index will do.
    std::string full, empty;
    const auto& sets = d[0]["grids"][0]["slotSets"];
    for (std::size_t k = 0; k < sets.size(); ++k) {
        // The index in the dump has to match the position in the array, since the address below is
        // built from that position.
        ASSERT_EQ(sets[k]["index"], k);
        ASSERT_TRUE(sets[k].contains("id"));
        for (const auto& c : sets[k]["cells"]) {
            // An address as the script commands take it: grid, slot set, cell. Cell 5 of set 2
            // becomes '0 2 5'. Only the first empty and the first filled cell are kept.
            const std::string at = "0 " + std::to_string(k) + " " + std::to_string(c["index"].get<int>());
            if (c["item"].is_null() && empty.empty()) empty = at;
            if (!c["item"].is_null() && full.empty()) full = at;
        }
    }
    // The rest needs one cell of each kind, so a board that is completely full or completely empty
    // ends the test here.
    ASSERT_FALSE(full.empty() || empty.empty());
    std::ostringstream warnings;
    d.clear();
    ASSERT_EQ(Run("start\ntap-cell " + full + "\ntap-cell " + empty + "\ndrag-cell " + empty + " " + full +
                      "\ndrag-cell " + full + " " + empty + "\ndump log\n",
                  &d, nullptr, false, &warnings),
              0)
        << "a warning does not stop the script";
    std::vector<std::string> lines;
    std::istringstream in(warnings.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << warnings.str();
    EXPECT_NE(lines[0].find("line 3: 'tap-cell' on the empty cell " + empty), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("line 4: 'drag-cell' from the empty cell " + empty), std::string::npos) << lines[1];
    EXPECT_NE(d[0]["log"].dump().find("Driver: line 3"), std::string::npos) << "the warning is in the log too";
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

TEST_F(DriverTest, TheMapButtonOpensTheBoardAndItsBackButtonReturns) {
    std::vector<nlohmann::json> d;
    ScriptError err;
    // Three dumps: on the map after the start, 1.5 s after opening the board, and 1.5 s after
    // closing it.
    ASSERT_EQ(Run("start\ndump panels\n"
                  "tap-object MergeAreaButton\nwait 1.5\ndump panels\n"
                  "tap-object MergePanelCloseButton\nwait 1.5\ndump panels\n",
                  &d, &err),
              0)
        << err.message;
    ASSERT_EQ(d.size(), 3u);
    // Looks for an exact name in the list of shown panels of dump i.
    auto shown = [&](int i, const char* name) {
        for (const auto& n : d[static_cast<std::size_t>(i)]["panels"]["shown"])
            if (n == name) return true;
        return false;
    };
    EXPECT_EQ(d[0]["panels"]["face"], "Map");
    EXPECT_TRUE(shown(0, "MapUI"));
    EXPECT_FALSE(shown(0, "MergeBG"));
    EXPECT_EQ(d[1]["panels"]["face"], "MergeArea");
    EXPECT_EQ(d[1]["panels"]["grid"], 0);
    // The camera lock has to follow the board: on while it is open, off again in the last dump.
    EXPECT_EQ(d[1]["panels"]["cameraLocked"], true);
    EXPECT_TRUE(shown(1, "MergeBG"));
    EXPECT_TRUE(shown(1, "MergeGridPanel"));
    EXPECT_EQ(d[2]["panels"]["face"], "Map");
    EXPECT_FALSE(shown(2, "MergeGridPanel"));
    EXPECT_EQ(d[2]["panels"]["cameraLocked"], false);
}

TEST_F(DriverTest, TheBoardsButtonsAreOutOfReachWhileTheMapIsUp) {
    ScriptError err;
    // The button exists, as the test before taps it with the board open, so the error is 'not
    // shown' and not 'no object named'. A hidden button stops the script with status 2 instead of
    // being pressed unseen.
    EXPECT_EQ(Run("start\ntap-object MergePanelCloseButton\n", nullptr, &err), 2);
    EXPECT_NE(err.message.find("not shown"), std::string::npos) << err.message;
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// A part carried over its twin lights the twin's cell as a merge, a free cell as a move,
// nothing above the board; let go there, it flies home and the light and outline go.
TEST_F(DriverTest, ACarriedItemLightsTheCellItWouldLandInUntilItIsLetGo) {
    std::vector<nlohmann::json> d;
    ScriptError err;
    ASSERT_EQ(Run("start\ntap-object MergeAreaButton\nwait 1.5\n"
                  "press -1.065 0.778\nframes 2\nmove 0 1.0\nframes 2\nmove 0.75 1.05\nframes 2\ndump drag\n"
                  "move 0 1.843\nframes 2\ndump drag\n"
                  "move 0 6\nframes 2\ndump drag\n"
                  "release 0 6\nframes 1\ndump drag\nwait 1\ndump drag grids\n",
                  &d, &err),
              0)
        << err.message;
    ASSERT_EQ(d.size(), 5u);
    const nlohmann::json source = {{"grid", 0}, {"set", 3}, {"cell", 3}};
    EXPECT_EQ(d[0]["drag"]["lit"], (nlohmann::json{{"grid", 0}, {"set", 3}, {"cell", 5}, {"kind", "merge"}}));
    EXPECT_EQ(d[0]["drag"]["source"], source);
    EXPECT_EQ(d[1]["drag"]["lit"], (nlohmann::json{{"grid", 0}, {"set", 2}, {"cell", 4}, {"kind", "move"}}));
    EXPECT_TRUE(d[2]["drag"]["lit"].is_null());
    EXPECT_EQ(d[2]["drag"]["source"], source);
    // Let go: dark at once; the outline waits for the item to be home.
    EXPECT_TRUE(d[3]["drag"]["lit"].is_null());
    EXPECT_TRUE(d[4]["drag"]["lit"].is_null());
    EXPECT_TRUE(d[4]["drag"]["source"].is_null());
    const auto& cells = d[4]["grids"][0]["slotSets"][3]["cells"];
    EXPECT_EQ(cells[3]["item"]["MergeLevelIndex"], 2);
    EXPECT_EQ(cells[5]["item"]["MergeLevelIndex"], 2);
    EXPECT_TRUE(d[4]["grids"][0]["slotSets"][2]["cells"][4]["item"].is_null());
}

}  // namespace
}  // namespace hv
