#include "app/render/TextCache.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace hv {

namespace {
constexpr std::uint64_t kKeepFrames = 300;  // about five seconds at the frame cap
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    ttfOk_ = TTF_Init() == 0;
    if (!ttfOk_)
        Log::Write(std::string("Render: text is off, the font library did not start (") + TTF_GetError() + ")");
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfOk_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (!ttfOk_ || !fontOk_) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (!f) {
        // Reported once: without the font no label can be drawn, and saying so every frame
        // would bury the rest of the log.
        fontOk_ = false;
        Log::Write("Render: text is off, the font " + fontFile_.filename().string() + " does not open");
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_tuple(text, pixelSize, wrapWidth, align);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // A line that fits is rendered as one line, so short labels never pay for wrapping and a
    // newline in a label still starts a new line.
    int w = 0, h = 0;
    bool wrap = text.find('\n') != std::string::npos ||
                (wrapWidth > 0 && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > wrapWidth);
    SDL_Surface* s = nullptr;
    if (wrap) {
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!s) return nullptr;  // text that is only whitespace renders nothing
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &entries_.emplace(std::move(key), e).first->second;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hv
