// The theme: its colours read as written, every label of the shipped theme is readable,
// and each kind of fault in theme.json is refused with its path and rule.
#include "game/content/Theme.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/content/ContentLoader.h"
#include "tests/game/content/ContentTestSupport.h"

namespace hv {
namespace {

using nlohmann::json;

// Uses EXPECT because GoogleTest's ASSERT macros can't be used in a function that returns a value.
// A text that fails to parse is reported, and the test carries on with whatever colour c holds.
Color Hex(const char* text) {
    Color c;
    EXPECT_TRUE(ParseHexColor(text, c)) << text;
    return c;
}

TEST(Theme, ContrastRatioMatchesKnownPairs) {
    // Black on white is the largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(Color::Black(), Color::White()), 21.0, 1e-9);
    // 4.48 falls just short of the 4.5 limit, so a small error in the formula would show here.
    EXPECT_NEAR(ContrastRatio(Hex("#777777"), Color::White()), 4.48, 0.01);  // the classic near miss
    EXPECT_NEAR(ContrastRatio(Hex("#FFFFFF"), Hex("#358428")), 4.68, 0.01);
    EXPECT_NEAR(ContrastRatio(Hex("#123456"), Hex("#123456")), 1.0, 1e-9);
    // The ratio must not depend on which colour is the text and which the background.
    EXPECT_DOUBLE_EQ(ContrastRatio(Hex("#4A2A10"), Hex("#FFF9EE")), ContrastRatio(Hex("#FFF9EE"), Hex("#4A2A10")));
}

TEST(Theme, HexColoursReadWithAndWithoutAlpha) {
    Color c;
    ASSERT_TRUE(ParseHexColor("#FF800040", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // Each pair of hex digits is one channel out of 255: 80 is 128 and the alpha 40 is 64.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
    // c still holds the alpha of 64/255 from the first parse, so this also shows that six digits
    // set alpha to 1 and don't leave the old value.
    ASSERT_TRUE(ParseHexColor("#ffffff", c));
    EXPECT_FLOAT_EQ(c.a, 1);
    // In order: empty, three digits, no hash, letters beyond F, seven digits and ten digits.
    for (const char* bad : {"", "#FFF", "FFFFFF", "#GGGGGG", "#FFFFFFF", "#FFFFFF0000"})
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

// The contrast check itself, over the shipped theme: every label against every colour it
// is seen on, which the loader also enforces.
TEST(Theme, EveryShippedLabelIsReadable) {
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(LoadContent(std::filesystem::path(HV_SHIPPED_CONTENT_DIR), content, errors));
    const Theme& t = content.theme;
    // Pins the theme's own limit, so the content can't pass by lowering it.
    ASSERT_GE(t.minContrast, 4.5f);
    // Without labels the loop below would check nothing and still pass.
    ASSERT_FALSE(t.labels.empty());
    for (const ThemeLabel& l : t.labels) {
        // Checked first because at() throws on a name the palette lacks.
        ASSERT_TRUE(t.palette.count(l.color)) << l.name;
        for (const std::string& on : l.on) {
            ASSERT_TRUE(t.palette.count(on)) << l.name;
            EXPECT_GE(ContrastRatio(t.palette.at(l.color), t.palette.at(on)), 4.5) << l.name << " on " << on;
        }
    }
}

TEST(Theme, StylesCarryTheirShapeAndShadowOntoAPicture) {
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(LoadContent(std::filesystem::path(HV_SHIPPED_CONTENT_DIR), content, errors));
    Image img;
    ASSERT_TRUE(content.theme.Apply("plate", img));
    EXPECT_EQ(img.shape, ImageShape::RoundedRectangle);
    // Compared with the theme's radius table and not a fixed number, so the radius can be retuned
    // without touching this test.
    EXPECT_FLOAT_EQ(img.cornerRadius, content.theme.radii.at("plate"));
    EXPECT_TRUE(img.gradient);
    EXPECT_GT(img.shadowColor.a, 0);
    EXPECT_LT(img.shadowOffset.y, 0);  // shadows fall downwards
    EXPECT_FALSE(content.theme.Apply("no such style", img));
}

// One fault: the patch that causes it, the exact path the error must carry and a piece of text its
// rule must contain. The what field only labels a failure.
struct ThemeFault {
    const char* what;
    json patch;
    const char* path;
    const char* rule;
};

class ThemeFaults : public ::testing::TestWithParam<ThemeFault> {};

TEST_P(ThemeFaults, AreRefusedWithPathAndRule) {
    const ThemeFault& f = GetParam();
    test::ContentCopy copy;
    // The patch goes to the private copy of the fixture theme, so the paths in the cases refer to
    // that file and not to the shipped theme.
    copy.Patch(kThemeFile, f.patch);
    ContentLoadOptions options;
    // The copy holds only the content folder, so assets are looked up in the shipped ones.
    options.assetsDir = test::ShippedAssetsDir();
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_FALSE(LoadContent(copy.dir(), options, content, errors));
    bool found = false;
    std::string all;
    for (const auto& e : errors) {
        all += e.ToString() + "\n";
        // File and path must match exactly, the rule only in part. Other errors may appear beside
        // the expected one, and all of them are printed if it is absent.
        if (e.file == kThemeFile && e.path == f.path && e.rule.find(f.rule) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << f.what << ":\n" << all;
}

// A replace needs its target to exist, so these cases rely on the names and label order of the
// fixture theme; the misspelt field uses add because it must be new. Contrast and translucency
// faults are made in the palette but expected at the label's background entry, where the two
// colours meet.
INSTANTIATE_TEST_SUITE_P(
    Theme, ThemeFaults,
    ::testing::Values(
        ThemeFault{"bad colour", json::parse(R"([{"op":"replace","path":"/palette/ink","value":"#4A2A1"}])"),
                   "/palette/ink", "#RRGGBB"},
        ThemeFault{"low contrast", json::parse(R"([{"op":"replace","path":"/palette/ink","value":"#C0B0A0"}])"),
                   "/labels/0/on/0", "below 4.50:1"},
        ThemeFault{"translucent background",
                   json::parse(R"([{"op":"replace","path":"/palette/countdownTab","value":"#7A4A1F80"}])"),
                   "/labels/1/on/0", "translucent"},
        ThemeFault{"unknown label colour", json::parse(R"([{"op":"replace","path":"/labels/0/color","value":"inky"}])"),
                   "/labels/0/color", "no colour \"inky\""},
        ThemeFault{"unknown shadow", json::parse(R"([{"op":"replace","path":"/styles/plate/shadow","value":"huge"}])"),
                   "/styles/plate/shadow", "no shadow \"huge\""},
        ThemeFault{"unknown radius", json::parse(R"([{"op":"replace","path":"/styles/plate/radius","value":"round"}])"),
                   "/styles/plate/radius", "no radius \"round\""},
        ThemeFault{"unknown shape", json::parse(R"([{"op":"replace","path":"/styles/plate/shape","value":"Star"}])"),
                   "/styles/plate/shape", "unknown name"},
        ThemeFault{"misspelt field", json::parse(R"([{"op":"add","path":"/styles/plate/outlinWidth","value":2}])"),
                   "/styles/plate/outlinWidth", "unknown field"},
        ThemeFault{"type size out of range", json::parse(R"([{"op":"replace","path":"/type/counter/size","value":2}])"),
                   "/type/counter/size", "must be a number"},
        ThemeFault{"missing palette", json::parse(R"([{"op":"remove","path":"/palette"}])"), "/palette",
                   "required field is missing"}));

TEST(Theme, AMissingThemeFileIsAnError) {
    test::ContentCopy copy;
    // Removes the file from the temporary copy only; the fixture itself stays whole for the other
    // tests.
    std::filesystem::remove(copy.dir() / kThemeFile);
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_FALSE(LoadContent(copy.dir(), content, errors));
    bool found = false;
    // Here the whole rule text must match, unlike the partial match in the cases above.
    for (const auto& e : errors) found |= e.file == kThemeFile && e.rule == "file is missing";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace hv
