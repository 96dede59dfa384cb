// Exit status and output of `hearthvale validate-content`.
#include "app/tools/ValidateContentCommand.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace hv {
namespace {

// Validate runs the command in-process with its own string streams, so each test can check the
// exit status, the report and the error text separately. Across the cases, 0 means the content
// passed, 1 that it has errors or was not found, and 2 that the arguments were not accepted.
struct Result {
    int code;
    std::string out;
    std::string err;
};

Result Validate(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunValidateContent(args, out, err);
    return {code, out.str(), err.str()};
}

const std::string kFixture = std::string(HV_TEST_FIXTURES_DIR) + "/content";
const std::string kAssets = std::string(HV_SOURCE_DIR) + "/assets";

TEST(ValidateContentCommand, ShippedContentByDefault) {
    const Result r = Validate({});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content OK"), std::string::npos);
}

TEST(ValidateContentCommand, FixtureWithTheAssetsOption) {
    Result r = Validate({kFixture, "--assets", kAssets});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // The folder may come bare or after --content; both forms must pass.
    r = Validate({"--content", kFixture, "--assets", kAssets});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // Without it the fixture's pictures are looked for beside it, and are missing.
    r = Validate({kFixture});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("not found"), std::string::npos);
}

TEST(ValidateContentCommand, BrokenFolderListsEachErrorAndFails) {
    const auto dir = std::filesystem::temp_directory_path() / "hv_validate_broken";
    // A leftover folder from an interrupted run would make the copy below throw, since it does not
    // allow overwriting existing files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content");
    std::filesystem::copy(kFixture, dir / "content", std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before Validate reads it. With map.json removed as well, the expected count of 2 shows that
    // checking goes on past the first bad file.
    std::ofstream(dir / "content" / "catalogue.json", std::ios::trunc) << "{ broken";
    std::filesystem::remove(dir / "content" / "map.json");
    const Result r = Validate({(dir / "content").string(), "--assets", kAssets});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("catalogue.json /: not valid JSON"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("map.json /: file is missing"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("2 errors"), std::string::npos) << r.err;
}

TEST(ValidateContentCommand, LayoutsAreCheckedAgainstTheGamesComponentKinds) {
    const auto dir = std::filesystem::temp_directory_path() / "hv_validate_layout";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content");
    std::filesystem::copy(kFixture, dir / "content", std::filesystem::copy_options::recursive);
    // This is valid JSON with a wrong kind, and it must give two messages: the unknown kind at its
    // path, and the missing RewardedInterPanel component, which the node's matching name does not
    // satisfy.
    std::ofstream(dir / "content" / "ui" / "ad_panels.json", std::ios::trunc)
        << R"({"nodes": [{"name": "RewardedInterPanel", "components": [{"kind": "RewardedPanel"}]}]})";
    const Result r = Validate({(dir / "content").string(), "--assets", kAssets});
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("ui/ad_panels.json /nodes/0/components/0/kind: unknown component kind \"RewardedPanel\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("needs a RewardedInterPanel component"), std::string::npos) << r.out;
}

TEST(ValidateContentCommand, MissingFolderFails) {
    const Result r = Validate({"/nonexistent/hearthvale-content"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("not found"), std::string::npos);
}

TEST(ValidateContentCommand, BadCommandLine) {
    // In turn: an unknown option, an option without its value, and a second folder.
    EXPECT_EQ(Validate({"--frobnicate"}).code, 2);
    EXPECT_EQ(Validate({"--assets"}).code, 2);
    EXPECT_EQ(Validate({kFixture, kFixture}).code, 2);
}

}  // namespace
}  // namespace hv
