// The driver's `screenshot` command on the shipped game: a real scene, a real merge, the
// picture read back from the PNG and checked against the vendored sprites and fonts.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardQueries.h"
#include "game/board/ItemSlotInfo.h"
#include "game/board/MergeInfo.h"
#include "game/board/MergeManager.h"
#include "game/content/ItemCatalogue.h"
#include "tests/app/render/PixelTools.h"

namespace hv {
namespace {

// Each test drives the game with text commands given to a ScriptRunner, then judges the results by
// the files left on disk and by the runner's error text. The fixture supplies a save folder, a
// Session over it and a runner over the Session, with printed output collected in one stream. The
// merge test maps world positions from the live scene to picture pixels, then compares those areas
// with sprite files and with text measured by SDL_ttf. The other two ask for pictures at awkward
// paths. The game must be started before a screenshot is taken.
const std::filesystem::path kAssets = std::filesystem::path(HV_SOURCE_DIR) / "assets";

// The runner is built from the session and the stream, so it is declared after both and destroyed
// before them.
struct ScreenshotTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Session> session;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;

    void SetUp() override {
        // Naming the folder after the running test keeps the tests apart; clearing it first stops
        // an earlier run's save or pictures from affecting this one.
        dir = std::filesystem::temp_directory_path() /
              ("hv-shot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SessionOptions o;
        o.saveDir = dir;
        o.contentDir = std::filesystem::path(HV_SOURCE_DIR) / "content";
        session = std::make_unique<Session>(o);
        runner = std::make_unique<ScriptRunner>(*session, out);
    }
    void TearDown() override {
        // Release in reverse order of construction, and delete the folder only once nothing is
        // left that works in it.
        runner.reset();
        session.reset();
        std::filesystem::remove_all(dir);
    }

    // Where a world rectangle lands in the 1080 x 1920 picture: left, top, width, height.
    struct PixelRect {
        double left, top, w, h;
    };
    // World y grows upwards and pixel rows grow downwards, so top is measured from yMax. One scale
    // serves both axes, which needs a view of the picture's shape. With a view 10 wide centred on
    // x 0, a pixel scale of 108 puts a 1-unit square at centre 0 at left (0 - 0.5 + 5) * 108 =
    // 486.
    static PixelRect ToPixels(Vector2 centre, Vector2 worldSize) {
        Rect view = Camera::main()->ViewRect();
        double ppu = 1080.0 / (view.xMax - view.xMin);
        return {(centre.x - worldSize.x / 2 - view.xMin) * ppu, (view.yMax - centre.y - worldSize.y / 2) * ppu,
                worldSize.x * ppu, worldSize.y * ppu};
    }
    // The image's size is in its own units; the accumulated scale of its parents turns it into
    // world units. The result assumes an unrotated image centred on its position.
    static PixelRect ImageRect(const Image& img) {
        Vector3 s = img.gameObject()->transform().lossyScale();
        return ToPixels(img.gameObject()->transform().position().xy(), {img.size.x * s.x, img.size.y * s.y});
    }
};

TEST_F(ScreenshotTest, AfterAMergeTheCellShowsTheMergedItemsPicture) {
    // The shipped board opens with two equal level-2 throwers side by side in its fourth
    // row (cells 3 and 5); dragging one onto the other makes the level-3 thrower in cell 5.
    ASSERT_EQ(runner->Run("start\n"
                          "tap-object MergeAreaButton\n"
                          "wait 1.5\n"
                          "drag-cell 0 3 3 0 3 5\n"
                          "wait 1\n"
                          "screenshot shots/merged.png\n"
                          "dump wallet\n"),
              0)
        << runner->error().message;
    auto picture = test::LoadRgba(dir / "shots" / "merged.png");
    ASSERT_TRUE(picture) << "the PNG is in the save folder";
    ASSERT_EQ(picture->w, 1080);
    ASSERT_EQ(picture->h, 1920);

    // Every seventh pixel both ways gives 155 x 275 samples, enough to tell a drawn scene from a
    // flat fill without visiting each pixel.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture->h; y += 7)
        for (int x = 0; x < picture->w; x += 7) {
            test::Rgba c = test::At(picture.get(), x, y);
            colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(colours.size(), 50u) << "the picture is not blank";

    ItemSlotInfo* merged = CellAt(0, 3, 5);
    ItemSlotInfo* emptied = CellAt(0, 3, 3);
    ASSERT_TRUE(merged && emptied);
    MergeInfo* view = merged->MergeItemStore.get();
    ASSERT_TRUE(view) << "the merge happened";
    ASSERT_FALSE(emptied->MergeItemStore.get());
    const ProductIDsData* product = MergeManager::Instance->Product(view->merge.Identity());
    ASSERT_TRUE(product);
    // The level is lowered on a copy, so the item on the board is untouched while its
    // predecessor's product is looked up.
    Merge before = view->merge;
    before.MergeLevelIndex -= 1;
    const ProductIDsData* premerge = MergeManager::Instance->Product(before.Identity());
    ASSERT_TRUE(premerge);
    // With equal sprites the match and stale scores below would be the same and prove nothing.
    ASSERT_NE(product->ProductSprite, premerge->ProductSprite);

    auto want = test::LoadRgba(kAssets / "sprites" / (product->ProductSprite + ".png"));
    auto old = test::LoadRgba(kAssets / "sprites" / (premerge->ProductSprite + ".png"));
    ASSERT_TRUE(want && old);
    PixelRect r = ImageRect(*view->spriterenderer.get());
    // The item's rectangle is centred on its cell.
    PixelRect cell = ToPixels(CellWorldPosition(*merged), {0, 0});
    // A zero-size rectangle makes left and top the cell's centre point itself.
    EXPECT_NEAR(r.left + r.w / 2, cell.left, 1.0);
    EXPECT_NEAR(r.top + r.h / 2, cell.top, 1.0);
    // The picture sits on its plate, at the plate's picture share of the item's size.
    const float k = view->spriterenderer.get()->pictureScale;
    // Shrinks about the centre: at k 0.8 a width of 100 becomes 80 and left moves in by 10. The
    // right side is computed in full from the old r before it is assigned.
    r = {r.left + r.w * (1 - k) / 2, r.top + r.h * (1 - k) / 2, r.w * k, r.h * k};
    double match = test::SpriteDifference(picture.get(), r.left, r.top, r.w, r.h, want.get());
    double stale = test::SpriteDifference(picture.get(), r.left, r.top, r.w, r.h, old.get());
    EXPECT_LT(match, 12.0) << product->ProductSprite;
    // The limit is relative: a match of 8 needs a stale score above 24.
    EXPECT_GT(stale, 3 * match) << "the cell must not still show " << premerge->ProductSprite;

    // The header's energy label shows the wallet's energy: the ink drawn in its box is as
    // wide as that number set in the game's font at the label's size.
    GameObject* energyLabel = session->engine().scene().Find("Canvas/Header/EnergyText");
    if (!energyLabel) GTEST_SKIP() << "no currency header in this build of the scene";
    // The whole stream is parsed as one JSON document, so the dump must be the only thing the
    // script prints; extra text would make parse throw.
    auto wallet = nlohmann::json::parse(out.str())["wallet"];
    const std::string energy = std::to_string(wallet["Energy"][0].get<int>());
    const Text* text = energyLabel->GetComponent<Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, energy);
    Vector3 s = energyLabel->transform().lossyScale();
    PixelRect box = ToPixels(energyLabel->transform().position().xy(), {text->size.x * s.x, text->size.y * s.y});
    // Dark ink on the light pill (the green plus beside it is not ink).
    auto inked = [](test::Rgba c) { return c.r < 120 && c.g < 90 && c.b < 60 && c.r > c.g + 15; };
    // The test for ink wants dark brown: (90, 60, 30) passes, while pure black fails because red
    // must exceed green by more than 15.
    test::Box ink = test::BrightBounds(picture.get(), static_cast<int>(box.left), static_cast<int>(box.top),
                                       static_cast<int>(box.left + box.w), static_cast<int>(box.top + box.h), inked);
    ASSERT_FALSE(ink.empty()) << "the energy label is drawn";
    ASSERT_EQ(TTF_Init(), 0);
    // Font size times scale is a world height, then scaled to pixels. At 10/1080 in a view 10
    // wide, size 60 gives 60 px.
    int px = static_cast<int>(std::lround(text->fontSize * s.y * 1080.0 /
                                          (Camera::main()->ViewRect().xMax - Camera::main()->ViewRect().xMin)));
    TTF_Font* font = TTF_OpenFont((kAssets / "fonts" / "DejaVuSans-Bold.ttf").string().c_str(), px);
    ASSERT_TRUE(font);
    int w = 0, h = 0, zeroW = 0;
    TTF_SizeUTF8(font, energy.c_str(), &w, &h);
    // Half a digit's width allows for ink being narrower than its advance, yet still catches a
    // missing or extra digit.
    TTF_SizeUTF8(font, "0", &zeroW, &h);
    TTF_CloseFont(font);
    TTF_Quit();
    EXPECT_NEAR(ink.width(), w, zeroW / 2.0) << "'" << energy << "' is " << w << " px wide at " << px << " px";
}

TEST_F(ScreenshotTest, PicturesStayInsideTheirFolder) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    const Case cases[] = {
        {"screenshot ../outside.png", "without '..'"},
        {"screenshot /tmp/outside.png", "without '..'"},
        {"screenshot picture.bmp", ".png"},
        {"screenshot", "takes 1 argument"},
    };
    // Started first, so that the refusals below are about the argument and not about the game's
    // state.
    ASSERT_TRUE(runner->RunLine("start", 1));
    for (const auto& c : cases) {
        EXPECT_FALSE(runner->RunLine(c.line, 2)) << c.line;
        EXPECT_NE(runner->error().message.find(c.fragment), std::string::npos)
            << c.line << " -> " << runner->error().message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "outside.png"));
    // Same options but never started, so a perfectly good file name is still refused.
    Session fresh(session->options());
    ScriptRunner early(fresh, out);
    EXPECT_FALSE(early.RunLine("screenshot early.png", 1));
    EXPECT_NE(early.error().message.find("needs a started game"), std::string::npos);
}

TEST_F(ScreenshotTest, ALinkPlantedAtThePictureNeverLeadsTheWriteElsewhere) {
    // A sibling of the save folder, which TearDown does not remove. It is cleared here too, since
    // a failed ASSERT returns before the removal at the end.
    const std::filesystem::path outside = dir.string() + "-outside";
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "not a picture";
    // Both names now share one file's data, so writing into hard.png in place would change
    // keep.txt as well.
    std::filesystem::create_hard_link(outside / "keep.txt", dir / "hard.png");
    ASSERT_TRUE(runner->RunLine("start", 1));
    ASSERT_TRUE(runner->RunLine("background", 2)) << "going to the background writes the save";
    ASSERT_TRUE(runner->RunLine("foreground", 3));
    // The save must really exist: bytes() gives an empty string for a missing file, and two empty
    // strings would compare equal below.
    ASSERT_TRUE(std::filesystem::is_regular_file(dir / "prefs.dat"));
    std::filesystem::create_symlink(dir / "prefs.dat", dir / "save.png");
    std::filesystem::create_symlink(outside / "keep.txt", dir / "away.png");
    std::filesystem::create_directory_symlink(outside, dir / "shots");
    std::filesystem::create_directory(dir / "folder.png");
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string save = bytes(dir / "prefs.dat");
    struct Case {
        const char* line;
        const char* fragment;
    };
    // A link is refused even when its target lies inside the save folder, as save.png shows. In
    // shots/in.png the last name is new, but its parent is a link.
    const Case cases[] = {
        {"screenshot save.png", "a link"},
        {"screenshot away.png", "a link"},
        {"screenshot shots/in.png", "not a folder"},
        {"screenshot folder.png", "not a plain file"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(runner->RunLine(c.line, 4)) << c.line;
        EXPECT_NE(runner->error().message.find(c.fragment), std::string::npos)
            << c.line << " -> " << runner->error().message;
    }
    // A plain file in the way is replaced by a new one; a hard link to it elsewhere keeps
    // the old bytes.
    EXPECT_TRUE(runner->RunLine("screenshot hard.png", 5)) << runner->error().message;
    EXPECT_EQ(bytes(outside / "keep.txt"), "not a picture");
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(bytes(dir / "hard.png").substr(1, 3), "PNG");
    EXPECT_EQ(bytes(dir / "prefs.dat"), save);
    // The refused links must remain links, neither followed nor replaced by pictures.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "save.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "away.png"));
    std::vector<std::string> outsideFiles, leftovers;
    for (const auto& e : std::filesystem::directory_iterator(outside)) outsideFiles.push_back(e.path().filename());
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) leftovers.push_back(e.path().filename());
    EXPECT_EQ(outsideFiles, std::vector<std::string>{"keep.txt"});
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
    std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace hv
