#pragma once
// Draws the engine's current scene with an SDL_Renderer: what the camera sees, mapped onto
// a viewport of the target. Objects are drawn back to front in the scene's draw order;
// per object its UI images (sprite, tint and alpha, horizontal, vertical and radial fill;
// drawn shapes with gradients, outlines and soft shadows, rasterised at their pixel size),
// world sprites, text labels and particle stand-ins, with every CanvasGroup above it
// fading it. The same code draws the desktop window and the driver's screenshots, so a
// screenshot shows what a player sees.
//
// Lifecycle: made for one SDL_Renderer (with its texture and text caches) and destroyed
// before it. Draw reads the scene and never changes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "app/render/ShapeCache.h"
#include "app/render/TextCache.h"
#include "app/render/TextureCache.h"
#include "engine/core/Math.h"

namespace hv {

class Engine;
class GameObject;
class Camera;
class Image;
class SpriteRenderer;
class Text;
class ParticleSystem;

// The largest rectangle of the engine's screen shape (width:height) centred in an output
// of `outW` x `outH` pixels; the rest of the output is the letterbox.
SDL_Rect LetterboxViewport(int outW, int outH, int shapeW, int shapeH);

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir);
    ~SceneRenderer();

    // Clears the whole target to the letterbox colour, then draws the scene into `viewport`.
    void Draw(Engine& engine, const SDL_Rect& viewport);

    // A digest of everything Draw would show: two equal digests mean two equal pictures, so
    // a window can skip drawing a frame that would not change (an idle board then costs
    // next to nothing). Much cheaper than drawing. When nothing in the tree moved or
    // changed shape since the last call (the scene's counters say so), only the drawn
    // fields of the components shown then are compared with what they were.
    std::uint64_t Signature(Engine& engine, const SDL_Rect& viewport);

    // Pixel position in the target of a world point, for the viewport of the last Draw.
    SDL_FPoint WorldToPixel(Vector2 world) const;

    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }

private:
    struct Quad {  // a rectangle of the world, centred and turned about its centre
        Vector2 centre;
        Vector2 half;   // half width and height in world units
        float degrees;  // counter-clockwise
        bool flipX, flipY;
    };
    float GroupAlpha(GameObject* g);
    void DrawImage(const Image& img, GameObject* g, float alpha);
    void DrawShape(const Image& img, const Quad& q, Color tint, float fill);
    // A shape's texture copied unturned to `dst` (its whole w x h), its opaque middle
    // without blending when the tint keeps it opaque.
    void CopyShape(const ShapeCache::Shape& shape, int w, int h, const SDL_Rect& dst, bool opaqueTint);
    void DrawSprite(const SpriteRenderer& sr, GameObject* g, float alpha);
    void DrawText(const Text& t, GameObject* g, float alpha);
    void DrawBurst(const ParticleSystem& ps, GameObject* g, float alpha);
    // The part of a quad from u0..u1 and v0..v1 of its local rectangle (0,0 top left).
    void DrawQuadPart(SDL_Texture* tex, const Quad& q, Color c, float u0, float v0, float u1, float v1);
    void DrawRadial(SDL_Texture* tex, const Quad& q, Color c, float amount);
    SDL_FPoint Corner(const Quad& q, float u, float v) const;

    SDL_Renderer* renderer_;
    bool software_ = false;  // pixels blended by the processor: copying beats blending
    TextureCache textures_;
    TextCache texts_;
    ShapeCache shapes_;
    Rect view_{};
    SDL_Rect viewport_{};
    float pixelsPerUnit_ = 1;
    std::unordered_map<GameObject*, float> groupAlpha_;
    std::vector<SDL_Vertex> vertices_;

public:
    struct SignMemory;  // what the change check's last walk of the tree saw

private:
    std::unique_ptr<SignMemory> sign_;
};

}  // namespace hv
