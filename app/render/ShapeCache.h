#pragma once
// Drawn UI shapes (rounded rectangles, pills, ellipses, with a vertical gradient, an
// outline and a soft shadow) rasterised at the exact pixel size they are shown at, so they
// stay crisp on every screen, and kept as textures while they are drawn. A frame then only
// blends textures, on the software renderer as on the window's.
//
// Shapes are rasterised from their distance field: the edge is antialiased over one
// pixel, the shadow is the same shape offset and softened over its blur, and the outline
// is a band inside the edge (dashed along the edge when asked).
//
// Lifecycle: made for one SDL_Renderer and destroyed before it; shapes not drawn for a
// while are dropped at EndFrame.
#include <array>
#include <cstdint>
#include <map>

#include <SDL.h>

namespace hv {

struct ShapeSpec {
    enum class Kind { Rectangle, RoundedRectangle, Pill, Ellipse };
    Kind kind = Kind::Rectangle;
    int width = 0, height = 0;  // the body in pixels
    float radius = 0;           // pixels
    SDL_Color fillTop{255, 255, 255, 255}, fillBottom{255, 255, 255, 255};
    SDL_Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    bool dashed = false;
    SDL_Color shadow{0, 0, 0, 0};
    float shadowBlur = 0;
    float shadowX = 0, shadowY = 0;  // pixels, y down

    // Pixels the texture reaches past the body on every side (room for the shadow).
    int Margin() const;
};

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    struct Shape {
        SDL_Texture* texture = nullptr;
        // A rectangle of the texture where every pixel is fully opaque (empty when there is
        // none worth having): drawn untinted by alpha, it can be copied instead of blended,
        // which on a software renderer is several times cheaper for a large panel.
        SDL_Rect opaque{0, 0, 0, 0};
    };
    // The shape as a texture of (width + 2 margin) x (height + 2 margin) pixels; null when
    // it cannot be made (too large, no memory).
    const Shape* Get(const ShapeSpec& spec);
    void EndFrame();
    std::size_t size() const { return shapes_.size(); }

    // Rasterises into a new RGBA32 surface the caller frees (exposed for tests).
    static SDL_Surface* Rasterise(const ShapeSpec& spec);
    // The largest rectangle about the middle of an RGBA32 surface whose pixels all have
    // full alpha, found row by row around the middle column; empty when the middle pixel is
    // not opaque. Drawn shapes are convex, so this is most of a shape's body.
    static SDL_Rect OpaqueCore(const SDL_Surface* s);

private:
    using Key = std::array<std::int32_t, 13>;
    static Key KeyOf(const ShapeSpec& s);
    struct Entry {
        Shape shape;
        std::uint64_t lastUsed;
    };
    SDL_Renderer* renderer_;
    std::map<Key, Entry> shapes_;
    std::uint64_t frame_ = 0;
};

}  // namespace hv
