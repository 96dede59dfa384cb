#include "app/render/TextureCache.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace hv {

namespace {

// Sprite names come from designer data; one that could reach outside the sprites folder is
// treated as missing rather than followed.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

SDL_Texture* MakeChecker(SDL_Renderer* r) {
    constexpr int kSize = 16, kSquare = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[y * (s->pitch / 4) + x] = ((x / kSquare + y / kSquare) % 2) ? black : magenta;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path spritesDir)
    : renderer_(renderer), dir_(std::move(spritesDir)), placeholder_(MakeChecker(renderer)) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t && t != placeholder_) SDL_DestroyTexture(t);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

SDL_Texture* TextureCache::Get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = Load(name);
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
