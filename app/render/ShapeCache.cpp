#include "app/render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hv {

namespace {

constexpr int kMaxSide = 4096;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A share of 0..1 as a byte, rounded to nearest; a plain add and cut instead of a library
// rounding call, which took a third of a rasterisation.
Uint8 Byte(float share) { return static_cast<Uint8>(Clamp01(share) * 255.0f + 0.5f); }

// Signed distance from a point (relative to the body's centre) to the shape's edge:
// negative inside.
float Distance(const ShapeSpec& s, float x, float y) {
    const float hw = s.width / 2.0f, hh = s.height / 2.0f;
    if (s.kind == ShapeSpec::Kind::Ellipse) {
        // Scaled circle distance: exact for circles, close enough for the mild ellipses UI uses.
        const float k = std::min(hw, hh);
        if (k <= 0) return 1e9f;
        const float nx = x / hw, ny = y / hh;
        // Dividing by the half sizes maps the ellipse onto a unit circle; the smaller half turns
        // the result back into pixels. On a 40x20 body the point (22, 0) gives (1.1 - 1) * 10 = 1,
        // though the edge is 2 away.
        return (std::sqrt(nx * nx + ny * ny) - 1) * k;
    }
    // The radius is capped at the smaller half so opposite corners cannot overlap: 30 on a 100x40
    // body becomes 20, the same as a pill.
    float r = s.kind == ShapeSpec::Kind::Pill               ? std::min(hw, hh)
              : s.kind == ShapeSpec::Kind::RoundedRectangle ? std::min(s.radius, std::min(hw, hh))
                                                            : 0.0f;
    // Measured from the body shrunk by r, then r is taken off again, which rounds the corners.
    // With 100x40 and r = 10, the point (48, 18) gives q = (8, 8), and 11.3 - 10 = 1.3 puts it
    // outside although the plain rectangle contains it.
    const float qx = std::fabs(x) - (hw - r), qy = std::fabs(y) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A point's place along the edge, for dashes: the perimeter side it is nearest to.
float AlongEdge(const ShapeSpec& s, float x, float y) {
    // Top and bottom both run from 0 to the width, and both sides carry on from there: on 100x40
    // the sides cover 100 to 140. Opposite sides therefore show the same dashes.
    const float hw = s.width / 2.0f, hh = s.height / 2.0f;
    const float toSide = hw - std::fabs(x), toTop = hh - std::fabs(y);
    return toTop < toSide ? x + hw : y + hh + s.width;
}

// Colour already multiplied by its alpha, so layers add up without a division per layer.
// Half-opaque red over nothing gives r = 0.5, a = 0.5, and r / a is full red again.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
    void Over(float cr, float cg, float cb, float ca) {  // straight colour over this
        r = cr * ca + r * (1 - ca);
        g = cg * ca + g * (1 - ca);
        b = cb * ca + b * (1 - ca);
        a = ca + a * (1 - ca);
    }
};

}  // namespace

// The shadow has faded out one blur beyond its edge, so 1.5 blurs plus the larger offset leaves
// room to spare. Blur 8 with offset (0, 4) gives 12 + 4 + 1 = 17.
int ShapeSpec::Margin() const {
    if (shadow.a == 0) return 1;
    return static_cast<int>(std::ceil(shadowBlur * 1.5f + std::max(std::fabs(shadowX), std::fabs(shadowY)))) + 1;
}

SDL_Surface* ShapeCache::Rasterise(const ShapeSpec& s) {
    if (s.width <= 0 || s.height <= 0) return nullptr;
    const int m = s.Margin();
    const int W = s.width + 2 * m, H = s.height + 2 * m;
    if (W > kMaxSide || H > kMaxSide) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    const float cx = W / 2.0f, cy = H / 2.0f;
    const float sa = s.shadow.a / 255.0f, blur = std::max(s.shadowBlur, 0.5f);
    const float ow = s.outlineWidth;
    const float dash = std::max(ow * 3.0f, 6.0f);
    const bool plainRect = s.kind == ShapeSpec::Kind::Rectangle && sa == 0 && ow <= 0;
    for (int py = 0; py < H; ++py) {
        auto* row = reinterpret_cast<Uint8*>(out->pixels) + py * out->pitch;
        const float y = py + 0.5f - cy;
        const float t = Clamp01((py + 0.5f - m) / s.height);
        const float fr = (s.fillTop.r + (s.fillBottom.r - s.fillTop.r) * t) / 255.0f;
        const float fg = (s.fillTop.g + (s.fillBottom.g - s.fillTop.g) * t) / 255.0f;
        const float fb = (s.fillTop.b + (s.fillBottom.b - s.fillTop.b) * t) / 255.0f;
        const float fa = (s.fillTop.a + (s.fillBottom.a - s.fillTop.a) * t) / 255.0f;
        for (int px = 0; px < W; ++px) {
            const float x = px + 0.5f - cx;
            Premul c;
            if (plainRect) {
                // A gradient band: no edge to soften inside the body.
                if (px >= m && px < m + s.width && py >= m && py < m + s.height) c.Over(fr, fg, fb, fa);
            } else {
                if (sa > 0) {
                    const float d = Distance(s, x - s.shadowX, y - s.shadowY);
                    // A smooth fall-off across the blur, centred on the edge.
                    const float u = Clamp01((d + blur) / (2 * blur));
                    const float a = sa * (1 - u * u * (3 - 2 * u));
                    if (a > 0) c.Over(s.shadow.r / 255.0f, s.shadow.g / 255.0f, s.shadow.b / 255.0f, a);
                }
                const float d = Distance(s, x, y);
                const float inside = Clamp01(0.5f - d);
                if (inside > 0) {
                    c.Over(fr, fg, fb, fa * inside);
                    if (ow > 0) {
                        float band = inside * Clamp01(d + ow + 0.5f);
                        if (s.dashed && std::fmod(AlongEdge(s, x, y), dash) > dash * 0.55f) band = 0;
                        if (band > 0)
                            c.Over(s.outline.r / 255.0f, s.outline.g / 255.0f, s.outline.b / 255.0f,
                                   s.outline.a / 255.0f * band);
                    }
                }
            }
            Uint8* p = row + px * 4;
            if (c.a <= 0) {
                std::memset(p, 0, 4);
                continue;
            }
            const float unpremultiply = 1.0f / c.a;
            p[0] = Byte(c.r * unpremultiply);
            p[1] = Byte(c.g * unpremultiply);
            p[2] = Byte(c.b * unpremultiply);
            p[3] = Byte(c.a);
        }
    }
    return out;
}

// Whatever changes the pixels must be in the key, or two different shapes would share one texture;
// a new field also needs a larger Key.
ShapeCache::Key ShapeCache::KeyOf(const ShapeSpec& s) {
    auto col = [](SDL_Color c) { return static_cast<std::int32_t>(c.r << 24 | c.g << 16 | c.b << 8 | c.a); };
    // Sixteenths of a pixel: 2.0 and 2.02 both give 32 and share the texture made first.
    auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 16)); };
    return {static_cast<std::int32_t>(s.kind),
            s.width,
            s.height,
            q(s.radius),
            col(s.fillTop),
            col(s.fillBottom),
            col(s.outline),
            q(s.outlineWidth),
            s.dashed,
            col(s.shadow),
            q(s.shadowBlur),
            q(s.shadowX),
            q(s.shadowY)};
}

SDL_Rect ShapeCache::OpaqueCore(const SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_RGBA32) return {0, 0, 0, 0};
    const int cx = s->w / 2, cy = s->h / 2;
    auto alpha = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
    // The opaque run through the middle column on row y, as [left, right].
    auto run = [&](int y, int& left, int& right) {
        if (alpha(cx, y) != 255) return false;
        left = right = cx;
        while (left > 0 && alpha(left - 1, y) == 255) --left;
        while (right + 1 < s->w && alpha(right + 1, y) == 255) ++right;
        return true;
    };
    int left = 0, right = 0;
    if (!run(cy, left, right)) return {0, 0, 0, 0};
    // Grow a band of rows up and down from the middle, keeping the columns every row of the
    // band has opaque, and keep the band of the largest area.
    int top = cy, bottom = cy, l = left, r = right;
    SDL_Rect best{l, cy, r - l + 1, 1};
    for (;;) {
        bool grew = false;
        for (int y : {top - 1, bottom + 1}) {
            int rl = 0, rr = 0;
            if (y < 0 || y >= s->h || !run(y, rl, rr)) continue;
            l = std::max(l, rl);
            r = std::min(r, rr);
            (y < top ? top : bottom) = y;
            grew = true;
        }
        if (!grew || r < l) break;
        const long long area = static_cast<long long>(r - l + 1) * (bottom - top + 1);
        if (area > static_cast<long long>(best.w) * best.h) best = {l, top, r - l + 1, bottom - top + 1};
    }
    return best;
}

const ShapeCache::Shape* ShapeCache::Get(const ShapeSpec& spec) {
    const Key key = KeyOf(spec);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.shape;
    }
    SDL_Surface* s = Rasterise(spec);
    if (!s) return nullptr;
    Shape shape;
    shape.opaque = OpaqueCore(s);
    shape.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!shape.texture) return nullptr;
    SDL_SetTextureBlendMode(shape.texture, SDL_BLENDMODE_BLEND);
    return &shapes_.emplace(key, Entry{shape, frame_}).first->second.shape;
}

void ShapeCache::EndFrame() {
    constexpr std::uint64_t kKeepFrames = 120;
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.shape.texture);
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
}

ShapeCache::~ShapeCache() {
    for (auto& [key, e] : shapes_) SDL_DestroyTexture(e.shape.texture);
}

}  // namespace hv
