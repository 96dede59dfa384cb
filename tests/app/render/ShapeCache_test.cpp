// Drawn shapes: the rasterised picture of each kind (edge, corners, gradient, outline,
// dashes, shadow), and shapes placed in a scene by the renderer (size, fill, tint).
#include "app/render/ShapeCache.h"

#include <gtest/gtest.h>

#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/app/render/PixelTools.h"

namespace hv {
namespace {

using test::At;
using test::Rgba;
using test::SurfacePtr;

ShapeSpec Plate() {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::RoundedRectangle;
    s.width = 100;
    s.height = 60;
    s.radius = 20;
    s.fillTop = {255, 0, 0, 255};
    s.fillBottom = {0, 0, 255, 255};
    return s;
}

// A pixel of the body, in body coordinates (the texture has a margin around it).
Rgba Body(const SDL_Surface* s, const ShapeSpec& spec, int x, int y) {
    return At(s, x + spec.Margin(), y + spec.Margin());
}

TEST(ShapeCacheRasterise, RoundedCornersGradientAndEdges) {
    ShapeSpec spec = Plate();
    SurfacePtr s(ShapeCache::Rasterise(spec));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 100 + 2 * spec.Margin());
    EXPECT_EQ(Body(s.get(), spec, 1, 1).a, 0);     // cut off by the corner's round
    EXPECT_EQ(Body(s.get(), spec, 50, 0).a, 255);  // the straight top edge is whole
    EXPECT_EQ(Body(s.get(), spec, 0, 30).a, 255);
    EXPECT_GT(Body(s.get(), spec, 50, 2).r, 230);   // red at the top ...
    EXPECT_GT(Body(s.get(), spec, 50, 57).b, 230);  // ... blue at the bottom
    // Along the round the edge is antialiased: some pixel is partly covered.
    bool partial = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int a = Body(s.get(), spec, x, y).a;
            partial |= a > 0 && a < 255;
        }
    EXPECT_TRUE(partial);
}

TEST(ShapeCacheRasterise, PillsAndEllipsesAreRoundAtTheirEnds) {
    for (auto kind : {ShapeSpec::Kind::Pill, ShapeSpec::Kind::Ellipse}) {
        ShapeSpec spec = Plate();
        spec.kind = kind;
        spec.radius = 0;  // a pill's round comes from its height, not from the radius
        SurfacePtr s(ShapeCache::Rasterise(spec));
        ASSERT_TRUE(s);
        EXPECT_EQ(Body(s.get(), spec, 3, 3).a, 0);
        EXPECT_EQ(Body(s.get(), spec, 1, 30).a, 255);  // the middle of the left end is filled
        EXPECT_EQ(Body(s.get(), spec, 50, 30).a, 255);
    }
    ShapeSpec pill = Plate();
    pill.kind = ShapeSpec::Kind::Pill;
    SurfacePtr p(ShapeCache::Rasterise(pill));
    EXPECT_EQ(Body(p.get(), pill, 50, 0).a, 255);  // a pill is straight along its middle
}

TEST(ShapeCacheRasterise, OutlineDashesAndShadow) {
    ShapeSpec spec = Plate();
    spec.fillTop = spec.fillBottom = {0, 0, 0, 0};  // a ring: only the outline
    spec.outline = {255, 255, 255, 255};
    spec.outlineWidth = 4;
    SurfacePtr ring(ShapeCache::Rasterise(spec));
    EXPECT_EQ(Body(ring.get(), spec, 50, 1).r, 255);
    EXPECT_EQ(Body(ring.get(), spec, 50, 1).a, 255);
    EXPECT_EQ(Body(ring.get(), spec, 50, 30).a, 0);  // hollow inside

    spec.dashed = true;
    SurfacePtr dashes(ShapeCache::Rasterise(spec));
    int on = 0, off = 0;
    for (int x = 25; x < 75; ++x) (Body(dashes.get(), spec, x, 1).a > 128 ? on : off)++;
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);

    ShapeSpec shadowed = Plate();
    shadowed.shadow = {0, 0, 0, 128};
    shadowed.shadowBlur = 3;
    shadowed.shadowY = 6;
    SurfacePtr sh(ShapeCache::Rasterise(shadowed));
    ASSERT_GT(shadowed.Margin(), 6);
    const int below = Body(sh.get(), shadowed, 50, 63).a, above = Body(sh.get(), shadowed, 50, -4).a;
    EXPECT_GT(below, 40);                               // falls below the body ...
    EXPECT_LT(above, 10);                               // ... not above it
    EXPECT_LE(below, 128);                              // never stronger than asked
    EXPECT_GT(Body(sh.get(), shadowed, 50, 2).r, 230);  // the body covers its own shadow
}

TEST(ShapeCacheRasterise, NothingForEmptyOrHugeShapes) {
    ShapeSpec spec = Plate();
    spec.width = 0;
    EXPECT_EQ(ShapeCache::Rasterise(spec), nullptr);
    spec.width = 100000;
    EXPECT_EQ(ShapeCache::Rasterise(spec), nullptr);
}

TEST(ShapeCacheOpaqueCore, MostOfAnOpaqueBodyAndNothingButOpaquePixels) {
    ShapeSpec plate = Plate(), pill = Plate(), ellipse = Plate(), dashed = Plate();
    pill.kind = ShapeSpec::Kind::Pill;
    pill.shadow = {0, 0, 0, 128};
    pill.shadowBlur = 3;
    pill.shadowY = 6;
    ellipse.kind = ShapeSpec::Kind::Ellipse;
    dashed.outline = {0, 0, 0, 160};  // a translucent dashed outline over an opaque fill
    dashed.outlineWidth = 4;
    dashed.dashed = true;
    // The share of the body a rectangle can have: the round corners of these small shapes
    // take a good part (an ellipse's largest rectangle is at most 2/pi of it).
    const struct {
        const char* name;
        ShapeSpec spec;
        double share;
    } cases[] = {{"plate", plate, 0.7},
                 {"shadowed pill", pill, 0.55},
                 {"ellipse", ellipse, 0.45},
                 {"dashed outline", dashed, 0.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr s(ShapeCache::Rasterise(c.spec));
        ASSERT_TRUE(s);
        const SDL_Rect core = ShapeCache::OpaqueCore(s.get());
        EXPECT_GE(static_cast<double>(core.w) * core.h, c.share * c.spec.width * c.spec.height);
        int notOpaque = 0;
        for (int y = core.y; y < core.y + core.h; ++y)
            for (int x = core.x; x < core.x + core.w; ++x) notOpaque += At(s.get(), x, y).a != 255;
        EXPECT_EQ(notOpaque, 0);
        EXPECT_GE(core.x, 0);
        EXPECT_GE(core.y, 0);
        EXPECT_LE(core.x + core.w, s->w);
        EXPECT_LE(core.y + core.h, s->h);
    }
    ShapeSpec faded = Plate(), ring = Plate();
    faded.fillTop.a = 200;  // see-through at the top, so nothing through the middle is whole
    ring.fillTop = ring.fillBottom = {0, 0, 0, 0};
    ring.outline = {255, 255, 255, 255};
    ring.outlineWidth = 4;
    for (const ShapeSpec& spec : {faded, ring}) {
        SurfacePtr s(ShapeCache::Rasterise(spec));
        EXPECT_EQ(ShapeCache::OpaqueCore(s.get()).w * ShapeCache::OpaqueCore(s.get()).h, 0);
    }
}

// One canvas unit is half a pixel at 540 x 960; the view's centre is pixel (270, 480).
struct ShapeScene : ::testing::Test {
    Engine engine{std::make_unique<FakeClock>(), std::make_unique<PrefStore>()};
    GameObject* canvas = nullptr;
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32)};
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    std::unique_ptr<SceneRenderer> renderer =
        std::make_unique<SceneRenderer>(sdl, std::filesystem::path(HV_SOURCE_DIR) / "assets");

    void SetUp() override {
        engine.RegisterScene("Test", [this](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->transform().SetLocalPosition({0, 0, -10});
            cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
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
    Image* Shape(Vector2 size) {
        GameObject* g = engine.scene().CreateObject("Shape", canvas);
        auto* img = g->AddComponent<Image>();
        img->size = size;
        img->shape = ImageShape::RoundedRectangle;
        img->cornerRadius = 40;
        img->fillColor = {0, 1, 0, 1};
        return img;
    }
    const SDL_Surface* Draw() {
        renderer->Draw(engine, {0, 0, 540, 960});
        SDL_RenderPresent(sdl);
        return surface.get();
    }
};

TEST_F(ShapeScene, AShapeIsDrawnAtItsSizeWithItsCornersCut) {
    Shape({400, 200});  // 200 x 100 pixels around (270, 480)
    const SDL_Surface* s = Draw();
    EXPECT_EQ(At(s, 270, 480).g, 255);
    EXPECT_EQ(At(s, 172, 480).g, 255);  // just inside the left edge
    EXPECT_EQ(At(s, 166, 480).g, 0);    // just outside it
    EXPECT_EQ(At(s, 172, 432).g, 0);    // the top left corner is round
}

TEST_F(ShapeScene, ALargeOpaqueShapeLooksTheSameCopiedAsBlended) {
    Camera::main()->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Image* panel = Shape({700, 400});
    panel->gradient = true;
    panel->gradientColor = {1, 0.5f, 0, 1};
    panel->outlineColor = {0.3f, 0.1f, 0, 1};
    panel->outlineWidth = 8;
    panel->shadowColor = {0, 0, 0, 0.4f};
    panel->shadowBlur = 10;
    panel->shadowOffset = {0, -12};
    panel->color = {0.8f, 0.9f, 1, 1};  // a tint, as a pressed or faded face has
    SurfacePtr copied(SDL_DuplicateSurface(const_cast<SDL_Surface*>(Draw())));
    // A tint a hair below opaque makes the renderer blend the whole texture in one go.
    panel->color.a = 254.4f / 255;
    const SDL_Surface* blended = Draw();
    int worst = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const Rgba a = At(copied.get(), x, y), b = At(blended, x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2);
    const Rgba middle = At(copied.get(), 270, 480);  // the gradient's, not the background's
    EXPECT_GT(middle.g, 150);
    EXPECT_LT(middle.b, 30);
}

TEST_F(ShapeScene, AFilledBarGrowsFromItsLeftAndATintFadesIt) {
    Image* bar = Shape({400, 100});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    bar->color = {1, 1, 1, 0.5f};
    const SDL_Surface* s = Draw();
    EXPECT_NEAR(At(s, 200, 480).g, 128, 3);  // left half, half faded over black
    EXPECT_EQ(At(s, 340, 480).g, 0);         // right half empty
}

}  // namespace
}  // namespace hv
