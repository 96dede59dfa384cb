#include "app/render/TextureCache.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace hv {

namespace {

// Sprite names come from designer data; one that could reach outside the sprites folder is
// treated as missing rather than followed.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // Both separators are refused on every platform. A NUL would end the path early in the c_str()
    // Load passes on, losing the ".png".
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

SDL_Surface* MakeCheckerPixels() {
    constexpr int kSize = 16, kSquare = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    // The pitch is in bytes, hence the division by 4 for Uint32 pixels. Pixel (5, 2) falls in
    // square (1, 0), an odd sum, so it is black.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[y * (s->pitch / 4) + x] = ((x / kSquare + y / kSquare) % 2) ? black : magenta;
    return s;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path spritesDir)
    : renderer_(renderer), dir_(std::move(spritesDir)) {
    SDL_RendererInfo info{};
    // Decided once. If the query fails the renderer counts as not software, and Stretched and
    // Solid always decline.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Surface* s = MakeCheckerPixels()) {
        placeholder_ = SDL_CreateTextureFromSurface(renderer, s);
        if (placeholder_) SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        // The surface has one owner: pixels_ when it will be stretched from later, otherwise it is
        // freed here.
        if (placeholder_ && software_)
            pixels_.emplace(placeholder_, s);
        else
            SDL_FreeSurface(s);
    }
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : stretched_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : solids_) SDL_DestroyTexture(e.texture);
    for (auto& [t, s] : pixels_) SDL_FreeSurface(s);
    // Many names can map to the placeholder, so it is skipped in the loop and destroyed once
    // afterwards.
    for (auto& [name, t] : textures_)
        if (t && t != placeholder_) SDL_DestroyTexture(t);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* TextureCache::Stretched(SDL_Texture* t, int w, int h) {
    constexpr int kMaxSide = 1024;     // bigger pictures are rare and not worth the memory
    constexpr int kMakePerFrame = 24;  // a frame full of growing items stays a normal frame
    if (!software_ || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    // A texture's address can serve as a key because loaded pictures live as long as the cache, so
    // no address is reused for another picture.
    auto key = std::make_tuple(t, w, h);
    auto it = stretched_.find(key);
    if (it != stretched_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    auto src = pixels_.find(t);
    // The budget is checked after the lookup, so copies already made are still returned in a busy
    // frame. A texture without kept pixels, such as one from Solid, gives null.
    if (src == pixels_.end() || madeThisFrame_ >= kMakePerFrame) return nullptr;
    // Counted before the work, so failed attempts use up the budget too.
    ++madeThisFrame_;
    // Made in the source's own format, since SDL's soft stretch does not convert between formats.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->second->format->format);
    if (!s) return nullptr;
    SDL_Surface* from = src->second;
    // The placeholder is stretched without smoothing to keep its squares sharp.
    bool ok = (t == placeholder_ ? SDL_SoftStretch(from, nullptr, s, nullptr)
                                 : SDL_SoftStretchLinear(from, nullptr, s, nullptr)) == 0;
    SDL_Texture* made = ok ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    SDL_FreeSurface(s);
    if (!made) return nullptr;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    stretched_.emplace(key, StretchedEntry{made, frame_});
    return made;
}

SDL_Texture* TextureCache::Solid(int w, int h, SDL_Color c) {
    constexpr int kMaxSide = 1024;
    if (!software_ || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    auto key = std::make_tuple(w, h, static_cast<Uint32>(c.r << 24 | c.g << 16 | c.b << 8 | c.a));
    auto it = solids_.find(key);
    if (it != solids_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (madeThisFrame_ >= 24) return nullptr;
    ++madeThisFrame_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!made) return nullptr;
    // An opaque colour covers what is under it: copied, not blended.
    SDL_SetTextureBlendMode(made, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    solids_.emplace(key, StretchedEntry{made, frame_});
    return made;
}

void TextureCache::EndFrame() {
    constexpr std::uint64_t kKeepFrames = 120;
    ++frame_;
    // Must come before the early return: refilled only on sweep frames, the budget would run dry
    // for up to 60 frames.
    madeThisFrame_ = 0;
    if (frame_ % 60 != 0) return;
    // Generic because the two maps have different key types but the same entry type.
    auto drop = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(stretched_);
    drop(solids_);
}

SDL_Texture* TextureCache::Get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = Load(name);
    // Failures are stored as well, so a missing picture is looked for and logged once; a file
    // added later is not noticed by this cache.
    textures_.emplace(name, t);
    return t;
}

SDL_Texture* TextureCache::Load(const std::string& name) {
    if (!SafeName(name)) {
        Log::Write("Render: no picture can be named '" + name + "'; drawing a placeholder");
        return placeholder_;
    }
    std::filesystem::path file = dir_ / (name + ".png");
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) {
        Log::Write("Render: missing picture '" + name + "' (sprites/" + name + ".png); drawing a placeholder");
        return placeholder_;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // Ownership as in the constructor: a kept surface is freed by the destructor.
    if (t && software_)
        pixels_.emplace(t, s);
    else
        SDL_FreeSurface(s);
    if (!t) {
        Log::Write("Render: picture '" + name + "' could not be made a texture (" + SDL_GetError() + ")");
        return placeholder_;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The 64-pixel pictures are drawn larger than they are on every screen; smoothing them
    // reads better than blocky pixels (the checker keeps sharp edges on purpose).
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace hv
