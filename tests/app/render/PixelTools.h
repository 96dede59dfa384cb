#pragma once
// Reading pictures back in tests: RGBA32 surfaces, single pixels, bright-pixel bounds and
// how closely a rectangle of a frame matches a vendored sprite.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace hv::test {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Any picture file as RGBA32, or null.
inline SurfacePtr LoadRgba(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return SurfacePtr(conv);
}

inline Rgba At(const SDL_Surface* s, int x, int y) {
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};  // RGBA32 is byte order R, G, B, A on every machine
}

inline bool Bright(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
};

// Bounds of the pixels inside [x0, x1) x [y0, y1) that `is` picks (bright ones by default).
template <class Pick = bool (*)(Rgba)>
inline Box BrightBounds(const SDL_Surface* s, int x0, int y0, int x1, int y1, Pick is = Bright) {
    Box b;
    for (int y = std::max(y0, 0); y < std::min(y1, s->h); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, s->w); ++x)
            if (is(At(s, x, y))) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Mean difference per colour channel (0..255) between the frame's pixels in the rectangle
// (left, top, size in pixels) and the sprite stretched over it, counted only where the
// sprite is solid all around, so smoothing at its outline and whatever lies under its
// transparent parts do not count. `mirrored` compares against the sprite flipped left to right.
inline double SpriteDifference(const SDL_Surface* frame, double left, double top, double w, double h,
                               const SDL_Surface* sprite, bool mirrored = false) {
    double sum = 0;
    long n = 0;
    for (int y = static_cast<int>(std::ceil(top)); y < top + h; ++y)
        for (int x = static_cast<int>(std::ceil(left)); x < left + w; ++x) {
            double across = (x + 0.5 - left) / w;
            if (mirrored) across = 1 - across;
            double u = across * sprite->w - 0.5, v = (y + 0.5 - top) / h * sprite->h - 0.5;
            int tx = static_cast<int>(std::floor(u)), ty = static_cast<int>(std::floor(v));
            bool solid = true;
            for (int dy = -1; dy <= 2 && solid; ++dy)
                for (int dx = -1; dx <= 2 && solid; ++dx) solid = At(sprite, tx + dx, ty + dy).a == 255;
            if (!solid) continue;
            // Bilinear, as the pictures are smoothed when drawn.
            double fx = u - tx, fy = v - ty;
            auto mix = [&](auto channel) {
                double a = channel(At(sprite, tx, ty)) * (1 - fx) + channel(At(sprite, tx + 1, ty)) * fx;
                double b = channel(At(sprite, tx, ty + 1)) * (1 - fx) + channel(At(sprite, tx + 1, ty + 1)) * fx;
                return a * (1 - fy) + b * fy;
            };
            Rgba f = At(frame, x, y);
            sum += std::fabs(f.r - mix([](Rgba c) { return c.r; })) + std::fabs(f.g - mix([](Rgba c) { return c.g; })) +
                   std::fabs(f.b - mix([](Rgba c) { return c.b; }));
            n += 3;
        }
    return n > 0 ? sum / n : 1e9;
}

}  // namespace hv::test
