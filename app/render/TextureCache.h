#pragma once
// The pictures of one renderer, loaded once by name from `<assets>/sprites/<name>.png`.
// A picture that is missing or unreadable is drawn as a magenta checker, so a content
// mistake shows on screen instead of leaving a hole, and it is reported once per name.
//
// Lifecycle: made for one SDL_Renderer and destroyed before it; textures die with it.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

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

private:
    SDL_Texture* Load(const std::string& name);
    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    std::unordered_map<std::string, SDL_Texture*> textures_;  // missing names map to the placeholder
    SDL_Texture* placeholder_ = nullptr;
};

}  // namespace hv
