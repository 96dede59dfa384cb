// Every text a player sees in the shipped game scene is readable (at least 4.5:1) against
// what is actually drawn behind its centre in the built scene: the nearest shape, flat
// rectangle or picture beneath it in draw order, and what shows through that where it is
// translucent. A picture's colour is its average over the text's box, read from the same
// PNG the renderer loads. A gradient counts at its worse end.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/driver/ScriptRunner.h"
#include "app/driver/Session.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Theme.h"

namespace hv {
namespace {

std::string PathOf(const GameObject* g) {
    std::string p = g->name;
    for (const GameObject* q = g->parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

Rect Box(const GameObject& g, Vector2 size) {
    const Vector3 c = g.transform().position(), s = g.transform().lossyScale();
    const float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

float GroupAlpha(const GameObject* g) {
    float a = 1;
    for (; g; g = g->parent())
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) a *= std::clamp(cg->alpha, 0.0f, 1.0f);
    return a;
}

Color Over(Color top, Color below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

Color Tinted(Color c, Color tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// The sprites as the renderer reads them, kept as RGBA pixels.
class Pictures {
public:
    ~Pictures() {
        for (auto& [name, s] : loaded_)
            if (s) SDL_FreeSurface(s);
    }
    SDL_Surface* Get(const std::string& name) {
        auto it = loaded_.find(name);
        if (it != loaded_.end()) return it->second;
        const auto file = std::filesystem::path(HV_SOURCE_DIR) / "assets" / "sprites" / (name + ".png");
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return loaded_[name] = rgba;
    }
    // The picture drawn over `rect`, averaged over the part of `box` it covers: the mean of
    // its colours weighted by their alpha, and its mean alpha.
    bool Average(const std::string& name, const Rect& rect, const Rect& box, Color& premultiplied, float& alpha) {
        SDL_Surface* s = Get(name);
        if (!s) return false;
        const float x0 = std::max(rect.xMin, box.xMin), x1 = std::min(rect.xMax, box.xMax);
        const float y0 = std::max(rect.yMin, box.yMin), y1 = std::min(rect.yMax, box.yMax);
        if (x1 <= x0 || y1 <= y0) return false;
        const auto col = [&](float x) {
            return std::clamp(int((x - rect.xMin) / (rect.xMax - rect.xMin) * s->w), 0, s->w - 1);
        };
        const auto row = [&](float y) {
            return std::clamp(int((rect.yMax - y) / (rect.yMax - rect.yMin) * s->h), 0, s->h - 1);
        };
        double r = 0, g = 0, b = 0, a = 0;
        int n = 0;
        for (int py = row(y1); py <= row(y0); ++py)
            for (int px = col(x0); px <= col(x1); ++px) {
                const auto* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
                const double pa = p[3] / 255.0;
                r += p[0] / 255.0 * pa, g += p[1] / 255.0 * pa, b += p[2] / 255.0 * pa, a += pa;
                ++n;
            }
        premultiplied = {float(r / n), float(g / n), float(b / n), 1};
        alpha = float(a / n);
        return true;
    }

private:
    std::map<std::string, SDL_Surface*> loaded_;
};

bool InShape(const Image& img, const Rect& r, Vector2 p) {
    if (!r.Contains(p)) return false;
    if (img.shape != ImageShape::Ellipse) return true;
    const float dx = (p.x - (r.xMin + r.xMax) / 2) / ((r.xMax - r.xMin) / 2);
    const float dy = (p.y - (r.yMin + r.yMax) / 2) / ((r.yMax - r.yMin) / 2);
    return dx * dx + dy * dy <= 1;
}

class SceneContrast {
public:
    SceneContrast(Scene& scene, Color cameraBackground) : order_(scene.DrawOrder()), background_(cameraBackground) {}

    // The colours that may show behind `box`'s centre below draw position `below`: one
    // for a flat layer, both ends of a gradient, each over what shows through it. A text's
    // own object counts as below it: its picture is drawn first (a badge with its count).
    std::vector<Color> Behind(std::size_t below, const Rect& box, std::string& what) {
        const Vector2 centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
        for (std::size_t i = below; i-- > 0;) {
            const GameObject& g = *order_[i];
            const float alpha = GroupAlpha(&g);
            if (alpha <= 0) continue;
            if (const Image* img = g.GetComponent<Image>(); img && img->enabled()) {
                if (img->color.a * alpha <= 0 || (img->type == ImageType::Filled && img->fillAmount <= 0)) continue;
                const Rect r = Box(g, img->size);
                if (!InShape(*img, r, centre)) continue;
                std::vector<Color> out = Behind(i, box, what);
                what = PathOf(&g) + (what.empty() ? "" : " over " + what);
                if (img->drawsShape() || img->sprite.empty()) {
                    // The shape's fill (both ends of a gradient), or a flat rectangle's colour.
                    std::vector<Color> fills;
                    if (img->drawsShape()) {
                        fills.push_back(Tinted(img->fillColor, img->color, alpha));
                        if (img->gradient) fills.push_back(Tinted(img->gradientColor, img->color, alpha));
                    } else {
                        fills.push_back(Tinted(Color::White(), img->color, alpha));
                    }
                    std::vector<Color> layered;
                    for (Color f : fills)
                        for (Color b : out) layered.push_back(Over(f, b));
                    out = layered;
                }
                if (!img->sprite.empty()) {
                    const float k = img->drawsShape() ? img->pictureScale : 1;
                    const Vector2 c{(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
                    const float hw = (r.xMax - r.xMin) * k / 2, hh = (r.yMax - r.yMin) * k / 2;
                    Color avg;
                    float a = 0;
                    if (pictures_.Average(img->sprite, {c.x - hw, c.y - hh, c.x + hw, c.y + hh}, box, avg, a)) {
                        const Color tint = Tinted(Color::White(), img->color, alpha);
                        for (Color& b : out) {
                            const float pa = a * tint.a;
                            b = {avg.r * tint.r * tint.a + b.r * (1 - pa), avg.g * tint.g * tint.a + b.g * (1 - pa),
                                 avg.b * tint.b * tint.a + b.b * (1 - pa), 1};
                        }
                    }
                }
                return out;
            }
            if (const auto* sr = g.GetComponent<SpriteRenderer>(); sr && sr->enabled() && sr->color.a * alpha > 0) {
                const Rect r = Box(g, sr->size);
                if (!r.Contains(centre)) continue;
                std::vector<Color> out = Behind(i, box, what);
                what = PathOf(&g) + (what.empty() ? "" : " over " + what);
                Color avg;
                float a = 0;
                if (pictures_.Average(sr->sprite, r, box, avg, a))
                    for (Color& b : out)
                        b = {avg.r * sr->color.r + b.r * (1 - a), avg.g * sr->color.g + b.g * (1 - a),
                             avg.b * sr->color.b + b.b * (1 - a), 1};
                return out;
            }
        }
        return {background_};
    }

    // Whether something opaque and flat is drawn after position `at` over `p`: the text
    // there is hidden (the map's texts under the merge panel's backdrop).
    bool Covered(std::size_t at, Vector2 p) const {
        for (std::size_t i = at + 1; i < order_.size(); ++i) {
            const GameObject& g = *order_[i];
            const Image* img = g.GetComponent<Image>();
            if (!img || !img->enabled() || !img->sprite.empty()) continue;
            const Color fill = img->drawsShape() ? Tinted(img->fillColor, img->color, GroupAlpha(&g))
                                                 : Tinted(Color::White(), img->color, GroupAlpha(&g));
            if (fill.a >= 1 && (!img->gradient || img->gradientColor.a >= 1) && InShape(*img, Box(g, img->size), p))
                return true;
        }
        return false;
    }

    const std::vector<GameObject*>& order() const { return order_; }

private:
    std::vector<GameObject*> order_;
    Color background_;
    Pictures pictures_;
};

struct Reading {
    std::string text, path, behind;
    double ratio;
};

// Every shown, non-empty text in view on the scene the script leaves, with its worst ratio.
std::vector<Reading> ReadTexts(const std::string& script) {
    const auto dir = std::filesystem::path(HV_BINARY_DIR) /
                     (std::string("scene_contrast_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<Reading> out;
    {
        SessionOptions o;
        o.saveDir = dir;
        Session session(o);
        std::ostringstream log;
        ScriptRunner runner(session, log, dir);
        EXPECT_EQ(runner.Run(script), 0) << runner.error().message;
        Camera* cam = Camera::main();
        if (!cam) {
            ADD_FAILURE() << "no camera";
            return out;
        }
        const Rect view = cam->ViewRect();
        SceneContrast scene(session.engine().scene(), cam->backgroundColor);
        const auto& order = scene.order();
        for (std::size_t i = 0; i < order.size(); ++i) {
            const GameObject& g = *order[i];
            const Text* t = g.GetComponent<Text>();
            if (!t || !t->enabled() || t->text.empty()) continue;
            const float alpha = GroupAlpha(&g);
            if (t->color.a * alpha <= 0) continue;
            const Rect box = Box(g, t->size);
            const Vector2 centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
            if (!view.Contains(centre) || scene.Covered(i, centre)) continue;
            std::string behind;
            double worst = 1e9;
            for (Color b : scene.Behind(i + 1, box, behind))
                worst = std::min(worst, ContrastRatio(Over(Tinted(t->color, Color::White(), alpha), b), b));
            out.push_back({t->text, PathOf(&g), behind, worst});
        }
    }
    std::filesystem::remove_all(dir);
    return out;
}

TEST(SceneContrast, EveryShownTextIsReadableAgainstWhatIsDrawnBehindIt) {
    struct Screen {
        const char* name;
        const char* script;
    };
    const Screen screens[] = {
        {"map", "start\nwait 1\n"},
        {"board", "start\ntap-object MergeAreaButton\nwait 2\n"},
        {"board with a stored stack",
         "start\ntap-object MergeAreaButton\nwait 2\ndrag-cell 0 3 3 storage 0 0\nwait 1\n"},
        {"tall board", "screen 1080 2340\nstart\ntap-object MergeAreaButton\nwait 2\n"},
    };
    for (const Screen& s : screens) {
        const std::vector<Reading> texts = ReadTexts(s.script);
        EXPECT_FALSE(texts.empty()) << s.name;
        for (const Reading& r : texts)
            EXPECT_GE(r.ratio, 4.5) << s.name << ": \"" << r.text << "\" (" << r.path << ") on " << r.behind;
    }
}

// The reading itself: a text over a picture takes the picture's colours where it sits, so
// the level number reads against the star it is drawn on, not the pill around it.
TEST(SceneContrast, ATextOnAPictureIsReadAgainstThePicture) {
    bool found = false;
    for (const Reading& r : ReadTexts("start\ntap-object MergeAreaButton\nwait 2\n")) {
        if (r.path.find("XPLevelText") == std::string::npos) continue;
        found = true;
        EXPECT_NE(r.behind.find("XPIcon"), std::string::npos) << r.behind;
        // The star's gold sits closer to the dark ink than the cream pill beside it does.
        Color ink, pill;
        ASSERT_TRUE(ParseHexColor("#5B3300", ink) && ParseHexColor("#FDEFD8", pill));
        EXPECT_LT(r.ratio, ContrastRatio(ink, pill) - 1) << r.behind;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace hv
