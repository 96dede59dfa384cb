#pragma once
// The pictures of one renderer, loaded once by name from `<assets>/sprites/<name>.png`.
// A picture that is missing or unreadable is drawn as a magenta checker, so a content
// mistake shows on screen instead of leaving a hole, and it is reported once per name.
//
// On a software renderer, stretching and blending a picture in one go is the slowest thing
// a frame does, so pictures drawn at a steady size are also kept stretched to that size,
// and a frame then only blends them. Sizes not drawn for a while are dropped again.
//
// Lifecycle: made for one SDL_Renderer and destroyed before it; textures die with it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include <SDL.h>

namespace hv {

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::filesystem::path spritesDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Never null: a picture that cannot be had gives the placeholder.
    SDL_Texture* Get(const std::string& name);
    bool IsPlaceholder(SDL_Texture* t) const { return t == placeholder_; }
    std::size_t size() const { return textures_.size(); }

    // `t` stretched to exactly w x h pixels, or null when the renderer stretches for free
    // (not a software one) or the size is not worth keeping.
    SDL_Texture* Stretched(SDL_Texture* t, int w, int h);
    // A w x h rectangle of one colour, for the same reason: the software renderer fills a
    // translucent rectangle pixel by pixel far slower than it blends a picture. Null where
    // not worth it.
    SDL_Texture* Solid(int w, int h, SDL_Color c);
    // Call once a frame.
    void EndFrame();

private:
    SDL_Texture* Load(const std::string& name);
    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    std::unordered_map<std::string, SDL_Texture*> textures_;  // missing names map to the placeholder
    SDL_Texture* placeholder_ = nullptr;

    bool software_ = false;
    std::unordered_map<SDL_Texture*, SDL_Surface*> pixels_;  // software renderer only
    struct StretchedEntry {
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };
    std::map<std::tuple<SDL_Texture*, int, int>, StretchedEntry> stretched_;
    std::map<std::tuple<int, int, Uint32>, StretchedEntry> solids_;
    std::uint64_t frame_ = 0;
    int madeThisFrame_ = 0;
};

}  // namespace hv
