// The scene renderer on a software renderer, no display: a small scene of a camera and a
// canvas (10/1080 world units per canvas unit, as in the game) drawn at 540 x 960, where
// one canvas unit is half a pixel and the view's centre is pixel (270, 480).
#include "app/render/SceneRenderer.h"

#include <functional>
#include <string>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/app/render/PixelTools.h"

namespace hv {
namespace {

using test::At;
using test::Rgba;

const std::filesystem::path kAssets = std::filesystem::path(HV_SOURCE_DIR) / "assets";
constexpr int kW = 540, kH = 960, kCx = 270, kCy = 480;

struct RenderTest : ::testing::Test {
    Engine engine{std::make_unique<FakeClock>(), std::make_unique<PrefStore>()};
    GameObject* canvas = nullptr;
    test::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32)};
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    std::unique_ptr<SceneRenderer> renderer = std::make_unique<SceneRenderer>(sdl, kAssets);

    void SetUp() override {
        engine.RegisterScene("Test", [this](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->transform().SetLocalPosition({0, 0, -10});
            cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0.4f, 1};
            cam->AddComponent<CameraWidthKeeper>();
            canvas = s.CreateObject("Canvas");
            canvas->transform().SetLocalScale({10.0f / 1080, 10.0f / 1080, 1});
        });
        ASSERT_TRUE(engine.LoadScene("Test"));
        engine.Step(1.0 / 60);
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
    }
    // A plain white image of `size` canvas units at `at`.
    Image* Solid(const char* name, Vector2 size, Vector3 at = {}, GameObject* parent = nullptr) {
        GameObject* g = engine.scene().CreateObject(name, parent ? parent : canvas);
        g->transform().SetLocalPosition(at);
        auto* img = g->AddComponent<Image>();
        img->size = size;
        return img;
    }
    const SDL_Surface* Draw() {
        renderer->Draw(engine, LetterboxViewport(kW, kH, engine.screenWidth(), engine.screenHeight()));
        SDL_RenderPresent(sdl);
        return surface.get();
    }
};

TEST(LetterboxViewportTest, CentresTheShapeInAnyOutput) {
    struct Case {
        int w, h;
        SDL_Rect want;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},                                     // exact: no bars, no rounding
        {540, 960, {0, 0, 540, 960}},     {1000, 1000, {219, 0, 562, 1000}},  // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},                                      // too tall: bars above and below
        {0, 960, {0, 0, 0, 960}},  // a minimised window draws nothing, never divides by zero
    };
    for (const auto& c : cases) {
        SDL_Rect r = LetterboxViewport(c.w, c.h, 1080, 1920);
        EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
            << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST_F(RenderTest, FilledImagesCoverOnlyTheirShare) {
    // A 400-unit square is 200 px; the samples sit 50 px into each quadrant. Radial fills
    // run clockwise from twelve o'clock: the top-right sample is at 45 degrees, bottom
    // right 135, bottom left 225, top left 315.
    struct Case {
        ImageType type;
        FillMethod method;
        float amount;
        bool tl, tr, bl, br;
    };
    const Case cases[] = {
        {ImageType::Simple, FillMethod::Horizontal, 0.1f, true, true, true, true},  // fill ignored when not Filled
        {ImageType::Filled, FillMethod::Horizontal, 0.5f, true, false, true, false},
        {ImageType::Filled, FillMethod::Vertical, 0.5f, false, false, true, true},
        {ImageType::Filled, FillMethod::Radial360, 0.2f, false, true, false, false},
        {ImageType::Filled, FillMethod::Radial360, 0.6f, false, true, false, true},
        {ImageType::Filled, FillMethod::Radial360, 0.8f, false, true, true, true},
        {ImageType::Filled, FillMethod::Radial360, 1.0f, true, true, true, true},
        {ImageType::Filled, FillMethod::Radial360, 0.0f, false, false, false, false},
        {ImageType::Filled, FillMethod::Horizontal, 1.5f, true, true, true, true},  // clamped, not overdrawn
    };
    Image* img = Solid("Clock", {400, 400});
    for (const auto& c : cases) {
        img->type = c.type;
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        const SDL_Surface* s = Draw();
        std::string what =
            "method " + std::to_string(static_cast<int>(c.method)) + " amount " + std::to_string(c.amount);
        EXPECT_EQ(test::Bright(At(s, kCx - 50, kCy - 50)), c.tl) << what << " top left";
        EXPECT_EQ(test::Bright(At(s, kCx + 50, kCy - 50)), c.tr) << what << " top right";
        EXPECT_EQ(test::Bright(At(s, kCx - 50, kCy + 50)), c.bl) << what << " bottom left";
        EXPECT_EQ(test::Bright(At(s, kCx + 50, kCy + 50)), c.br) << what << " bottom right";
        // Nothing outside the image's square, whatever the fill.
        EXPECT_FALSE(test::Bright(At(s, kCx + 110, kCy))) << what;
    }
}

TEST_F(RenderTest, RadialFillFollowsATurnedImage) {
    // Turned a quarter to the left, the clock's twelve o'clock points left: a quarter fill
    // then covers the top-left quadrant.
    Image* img = Solid("Clock", {400, 400});
    img->gameObject()->transform().SetLocalRotation(90);
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.2f;
    const SDL_Surface* s = Draw();
    EXPECT_TRUE(test::Bright(At(s, kCx - 50, kCy - 50)));
    EXPECT_FALSE(test::Bright(At(s, kCx + 50, kCy - 50)));
    EXPECT_FALSE(test::Bright(At(s, kCx - 50, kCy + 50)));
}

TEST_F(RenderTest, CanvasGroupsMultiplyTheirSubtreesAlpha) {
    GameObject* outer = engine.scene().CreateObject("Outer", canvas);
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    GameObject* inner = engine.scene().CreateObject("Inner", outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Image* img = Solid("Panel", {200, 200}, {}, inner);
    img->color = {1, 1, 1, 0.5f};
    struct Case {
        float outer, inner;
        double share;  // of white over the background
    };
    const Case cases[] = {{1, 1, 0.5}, {0.5f, 1, 0.25}, {0.5f, 0.5f, 0.125}, {0, 1, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        outerGroup->alpha = c.outer;
        innerGroup->alpha = c.inner;
        Rgba px = At(Draw(), kCx, kCy);
        EXPECT_NEAR(px.r, 255 * c.share, 3) << c.outer << " x " << c.inner;
        EXPECT_NEAR(px.b, 0.4 * 255 * (1 - c.share) + 255 * c.share, 3) << c.outer << " x " << c.inner;
    }
}

TEST_F(RenderTest, LaterSiblingsDrawOverEarlierOnesUnlessSortingSaysOtherwise) {
    Image* red = Solid("Red", {200, 200});
    red->color = {1, 0, 0, 1};
    Image* green = Solid("Green", {200, 200}, {40, 0, 0});
    green->color = {0, 1, 0, 1};
    Rgba px = At(Draw(), kCx, kCy);
    EXPECT_TRUE(px.g > 200 && px.r < 50) << "the later sibling is on top";
    red->gameObject()->overrideSorting = true;
    red->gameObject()->sortingOrder = 5;
    px = At(Draw(), kCx, kCy);
    EXPECT_TRUE(px.r > 200 && px.g < 50) << "a higher sorting order comes to the front";
    red->gameObject()->SetActive(false);
    px = At(Draw(), kCx - 40, kCy);
    EXPECT_TRUE(px.r < 50 && px.g < 50) << "a hidden object is not drawn";
}

TEST_F(RenderTest, PicturesAreDrawnFromTheVendoredSprites) {
    auto apple = test::LoadRgba(kAssets / "sprites" / "apple.png");
    ASSERT_TRUE(apple);
    // 128 canvas units and 64/54 world units are both 64 px here: the sprite's own size,
    // so the drawn pixels are the file's pixels.
    const double side = 64, left = kCx - 32, top = kCy - 32;
    Image* ui = Solid("Apple", {128, 128});
    ui->sprite = "apple";
    EXPECT_LT(test::SpriteDifference(Draw(), left, top, side, side, apple.get()), 2.0) << "UI image";

    ui->color = {1, 0, 0, 1};  // a red tint keeps only the red channel
    Rgba tinted = At(Draw(), kCx, kCy + 10);
    EXPECT_EQ(tinted.g, 0);
    EXPECT_EQ(tinted.b, 0);
    ui->gameObject()->SetActive(false);

    GameObject* world = engine.scene().CreateObject("WorldApple");
    auto* sr = world->AddComponent<SpriteRenderer>();
    sr->sprite = "apple";
    sr->size = {64.0f / 54, 64.0f / 54};
    EXPECT_LT(test::SpriteDifference(Draw(), left, top, side, side, apple.get()), 2.0) << "world sprite";
    // Flipped, the drawn picture is the mirror image.
    sr->flipX = true;
    const SDL_Surface* s = Draw();
    EXPECT_GT(test::SpriteDifference(s, left, top, side, side, apple.get()), 10.0);
    EXPECT_LT(test::SpriteDifference(s, left, top, side, side, apple.get(), true), 2.0);
}

TEST_F(RenderTest, MissingPictureIsACheckerReportedOncePerName) {
    std::size_t before = Log::Count();
    Solid("A", {200, 200}, {-200, 0, 0})->sprite = "no_such_picture";
    Solid("B", {200, 200}, {200, 0, 0})->sprite = "no_such_picture";
    Solid("C", {200, 200}, {0, 300, 0})->sprite = "../content/boards";  // never a path
    Draw();
    const SDL_Surface* s = Draw();
    int magenta = 0, black = 0;
    for (int y = kCy - 45; y < kCy + 45; ++y)
        for (int x = kCx - 145; x < kCx - 55; ++x) {
            Rgba c = At(s, x, y);
            magenta += c.r == 255 && c.g == 0 && c.b == 255;
            black += c.r == 0 && c.g == 0 && c.b == 0;
        }
    EXPECT_GT(magenta, 1000);
    EXPECT_GT(black, 1000);
    std::size_t next = 0;
    auto lines = Log::LinesSince(before, &next);
    int missing = 0, refused = 0;
    for (const auto& l : lines) {
        missing += l.find("'no_such_picture'") != std::string::npos;
        refused += l.find("'../content/boards'") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(refused, 1);
}

TEST_F(RenderTest, TextLabelsSitInTheirBoxByAlignment) {
    // 60 canvas units of font are 30 px; the 800 x 100 box is 400 x 50 px, from x 70 to 470.
    const std::string label = "Hearthvale 42";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((kAssets / "fonts" / "DejaVuSans-Bold.ttf").string().c_str(), 30);
    ASSERT_TRUE(font);
    int textW = 0, textH = 0;
    TTF_SizeUTF8(font, label.c_str(), &textW, &textH);
    TTF_CloseFont(font);
    TTF_Quit();

    GameObject* g = engine.scene().CreateObject("Label", canvas);
    auto* t = g->AddComponent<Text>();
    t->text = label;
    t->fontSize = 60;
    t->size = {800, 100};
    t->color = Color::White();
    struct Case {
        TextAlign align;
        double left;  // where the text starts
    };
    const Case cases[] = {
        {TextAlign::Left, 70}, {TextAlign::Center, kCx - textW / 2.0}, {TextAlign::Right, 470.0 - textW}};
    for (const auto& c : cases) {
        t->alignment = c.align;
        test::Box b = test::BrightBounds(Draw(), 0, kCy - 40, kW, kCy + 40);
        ASSERT_FALSE(b.empty()) << static_cast<int>(c.align);
        // Glyph ink sits a few pixels inside the advance width.
        EXPECT_NEAR(b.x0, c.left, 4) << static_cast<int>(c.align);
        EXPECT_NEAR(b.width(), textW, 6) << static_cast<int>(c.align);
        EXPECT_NEAR((b.y0 + b.y1) / 2.0, kCy, 6) << static_cast<int>(c.align);
    }
    t->color = {1, 1, 1, 0};
    EXPECT_TRUE(test::BrightBounds(Draw(), 0, kCy - 40, kW, kCy + 40).empty()) << "a transparent label draws nothing";
}

TEST_F(RenderTest, TheFrameSignatureChangesWithEverythingThatShows) {
    // The window skips frames whose signature did not change, so a change that shows but
    // leaves the signature alone would leave a stale picture on screen.
    Image* img = Solid("Bar", {200, 200});
    img->type = ImageType::Filled;
    GameObject* labelObject = engine.scene().CreateObject("Label", canvas);
    auto* label = labelObject->AddComponent<Text>();
    label->text = "12";
    auto* group = canvas->AddComponent<CanvasGroup>();
    Image* other = Solid("Other", {100, 100}, {300, 0, 0});
    const SDL_Rect vp = LetterboxViewport(kW, kH, 1080, 1920);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"fill", [&] { img->fillAmount = 0.5f; }, [&] { img->fillAmount = 1; }},
        {"tint", [&] { img->color.a = 0.9f; }, [&] { img->color.a = 1; }},
        {"sprite", [&] { img->sprite = "apple"; }, [&] { img->sprite = ""; }},
        {"text", [&] { label->text = "13"; }, [&] { label->text = "12"; }},
        {"move",
         [&] {
             img->gameObject()->transform().SetLocalPosition({1, 0, 0});
         },
         [&] {
             img->gameObject()->transform().SetLocalPosition({0, 0, 0});
         }},
        {"scale of a parent",
         [&] {
             canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
         },
         [&] {
             canvas->transform().SetLocalScale({10.0f / 1080, 10.0f / 1080, 1});
         }},
        {"group fade", [&] { group->alpha = 0.5f; }, [&] { group->alpha = 1; }},
        {"hide", [&] { other->gameObject()->SetActive(false); }, [&] { other->gameObject()->SetActive(true); }},
        {"sibling order", [&] { other->gameObject()->SetAsFirstSibling(); },
         [&] { other->gameObject()->SetAsLastSibling(); }},
        // Between frames with nothing moved the check compares fields only: every other way
        // the picture can change must still be seen.
        {"outline", [&] { img->outlineWidth = 4; }, [&] { img->outlineWidth = 0; }},
        {"label colour", [&] { label->color.r = 0.5f; }, [&] { label->color.r = 0; }},
        {"disabled", [&] { img->SetEnabled(false); }, [&] { img->SetEnabled(true); }},
        {"drawn on top",
         [&] {
             other->gameObject()->overrideSorting = true;
             other->gameObject()->sortingOrder = -5;
         },
         [&] { other->gameObject()->overrideSorting = false; }},
        {"re-parented", [&] { other->gameObject()->SetParent(labelObject, false); },
         [&] { other->gameObject()->SetParent(canvas, false); }},
        {"a new picture",
         [&] {
             Solid("New", {50, 50}, {-300, 0, 0});
         },
         [&] {
             engine.scene().Destroy(engine.scene().Find("New"));
             engine.scene().FlushDestroyed();
         }},
    };
    const std::uint64_t base = renderer->Signature(engine, vp);
    EXPECT_EQ(renderer->Signature(engine, vp), base) << "an unchanged scene keeps its signature";
    for (const auto& c : cases) {
        c.change();
        EXPECT_NE(renderer->Signature(engine, vp), base) << c.what;
        c.undo();
        EXPECT_EQ(renderer->Signature(engine, vp), base) << c.what << " undone";
    }
    EXPECT_NE(renderer->Signature(engine, {0, 0, kW / 2, kH / 2}), base) << "a resized window";
}

}  // namespace
}  // namespace hv
