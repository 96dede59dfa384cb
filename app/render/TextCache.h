#pragma once
// Text labels as textures: each distinct (text, pixel size, wrap width, alignment) is rendered once in
// white with SDL_ttf and tinted when drawn, so a header whose numbers do not change costs
// one texture copy a frame. Entries not drawn for a while are dropped, so a countdown that
// shows a new text every second does not grow the cache without end.
//
// Lifecycle: made for one SDL_Renderer and destroyed before it. TTF_Init is counted by
// SDL_ttf, so several caches (the window and a screenshot) may live at once.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

namespace hv {

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    // The rendered text, or null (empty text, no font). Text wider than wrapWidth (when it
    // is above 0) is broken into lines, aligned 0 left, 1 centre, 2 right.
    const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, int align);
    // Call once a frame: drops what was not used in the last few seconds of frames.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }

private:
    TTF_Font* Font(int pixelSize);
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    bool ttfOk_ = false, fontOk_ = true;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace hv
