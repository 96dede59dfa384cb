/*
 * Looks up a function by name in a loaded library and calls it, then checks that a library that
 * cannot be loaded gives null for each lookup.
 */
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace hv {
namespace {

TEST(SharedLibraryTest, AnInstalledLibraryGivesItsFunctionsTyped) {
    static SharedLibrary libc("libc.so.6");
    auto pid = HV_LIBRARY_FUNCTION(libc, getpid);
    ASSERT_NE(pid, nullptr);
    // Comparing with the directly linked call shows that the pointer has the right address and
    // signature.
    EXPECT_EQ(pid(), getpid());
    EXPECT_EQ(libc.Find("no_such_function_in_libc"), nullptr);
    EXPECT_TRUE(Log::Contains("libc.so.6 has no no_such_function_in_libc"));
}

TEST(SharedLibraryTest, AMissingLibraryGivesNullAndSaysSoOnce) {
    Log::Clear();
    SharedLibrary missing("libhearthvale-not-installed.so.9");
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.Find("anything"), nullptr);
    EXPECT_EQ(missing.Find("anything_else"), nullptr);
    EXPECT_NE(missing.error().find("libhearthvale-not-installed.so.9 does not load"), std::string::npos);
    // One failed Open and two Finds have run by now.
    std::size_t lines = 0;
    for (const std::string& l : Log::Lines()) lines += l.find("not-installed") != std::string::npos;
    EXPECT_EQ(lines, 1u) << "asked three times, said once";
}

}  // namespace
}  // namespace hv
