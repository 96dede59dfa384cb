// `hearthvale drive` and the binary's command line: what may be read as a script, and the
// usage on request.
#include "app/driver/DriveCommand.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/driver/ScriptRunner.h"
#include "app/driver/StateDump.h"

namespace hv {
namespace {

// Runs a shell command line and gathers what it prints; returns its wait status, or -1
// when it could not be started.
int RunCaptured(const std::string& cmd, std::string& text) {
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    return ::pclose(p);
}

// Each test has a temporary folder named after itself, so tests running side by side in separate
// processes do not delete each other's files. SetUp wipes it too, since an aborted run never
// reaches TearDown.
struct DriveCommandTest : ::testing::Test {
    std::filesystem::path dir;
    std::ostringstream out, err;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hv-drive-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int Drive(const std::string& script) {
        std::istringstream in;
        return RunDriveCommand({"--content", std::string(HV_SOURCE_DIR) + "/content", script}, in, out, err);
    }
};

TEST_F(DriveCommandTest, AFolderADeviceOrNothingIsNoScript) {
    struct Case {
        std::string script;
        const char* says;
    };
    const Case cases[] = {
        {dir.string(), "is a folder"},
        {"/dev/null", "is a device"},
        {"/dev/zero", "is a device"},  // would be read for ever
        {(dir / "missing.txt").string(), "cannot be read"},
    };
    for (const auto& c : cases) {
        // Without this, the message for /dev/null would still be there to satisfy the check for
        // /dev/zero. The output stream needs no reset, as it has to stay empty in each case.
        err.str("");
        EXPECT_EQ(Drive(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.script << " -> " << err.str();
        EXPECT_EQ(out.str(), "") << c.script;
    }
}

TEST_F(DriveCommandTest, ANamedPipeIsReadLikeStandardInput) {
    const auto fifo = dir / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe to write blocks until somebody opens it to read, so the writer needs its own
    // thread while Drive reads on this one. The unnamed stream closes at the end of the statement,
    // which gives the reader its end of file.
    std::thread writer([&] { std::ofstream(fifo) << "start\ndump time\n"; });
    const int rc = Drive(fifo.string());
    // Should the run not have read the pipe, a reader of our own lets the writer finish.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (unblock >= 0) ::close(unblock);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_NE(out.str().find("\"frame\":1"), std::string::npos) << out.str();
}

TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    const std::string binary = std::string(HV_BINARY_DIR) + "/app/hearthvale";
    for (const char* args : {"--help", "-h", "help", "drive --help"}) {
        const std::string cmd = "'" + binary + "' " + args + " 2>&1";
        std::string text;
        const int rc = RunCaptured(cmd, text);
        ASSERT_NE(rc, -1) << cmd;
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << args << " -> " << text;
        EXPECT_EQ(text.rfind("usage: hearthvale", 0), 0u) << args << " -> " << text;
        EXPECT_NE(text.find("hearthvale drive"), std::string::npos) << args;
    }
}

// The binary leaves its session to the process's end on a run of its own folder: the
// script's output is still whole and the folder still gone, whether the script quit or
// stopped at a bad line.
TEST_F(DriveCommandTest, TheBinaryOnAFolderOfItsOwnPrintsEverythingAndLeavesNoFolder) {
    const std::string binary = std::string(HV_BINARY_DIR) + "/app/hearthvale";
    const auto tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    struct Case {
        const char* script;
        int rc;
        const char* says;
    };
    const Case cases[] = {
        {"start\nquit\ndump wallet\n", 0, "\"wallet\""},
        {"start\ndump time\ntap-object NoSuchObject\n", 2, "\"frame\":1"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "script.txt") << c.script;
        const std::string cmd = "TMPDIR='" + tmp.string() + "' '" + binary + "' drive --content '" +
                                std::string(HV_SOURCE_DIR) + "/content' '" + (dir / "script.txt").string() +
                                "' 2>/dev/null";
        std::string text;
        const int rc = RunCaptured(cmd, text);
        ASSERT_NE(rc, -1) << cmd;
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == c.rc) << c.script << " -> " << rc;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.script << " -> " << text;
        EXPECT_TRUE(std::filesystem::is_empty(tmp)) << c.script;
    }
}

TEST(CommandLine, TheReadmeNamesEveryScriptCommandAndTool) {
    std::ifstream f(std::string(HV_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(f)), {});
    ASSERT_FALSE(readme.empty());
    for (const auto& c : ScriptRunner::Commands())
        EXPECT_NE(readme.find(std::string("`") + c.name), std::string::npos) << c.name;
    std::string sections;
    // Joined in the order of SectionNames, which the readme has to follow between one pair of
    // backticks.
    for (const auto& s : StateDump::SectionNames()) sections += (sections.empty() ? "" : " ") + s;
    EXPECT_NE(readme.find("`" + sections + "`"), std::string::npos) << "the dump sections: " << sections;
    for (const char* tool : {"[play]", "drive", "validate-content", "soak", "notifications"})
        EXPECT_NE(readme.find(std::string("`hearthvale ") + tool), std::string::npos) << tool;
}

}  // namespace
}  // namespace hv
