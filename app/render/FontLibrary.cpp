// The SDL_ttf functions the game calls, standing in for the library's own: each opens
// libSDL2_ttf (and the font rasteriser under it) on its first call, so only a command
// that draws text pays for them. Without the library TTF_Init fails with SDL's error
// set, and the text cache then draws no labels, as it does when the font is missing.
#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/SharedLibrary.h"

namespace {

// The soname matches the major version of the header compiled against.
hv::SharedLibrary& Library() {
    static hv::SharedLibrary library("libSDL2_ttf-2.0.so.0");
    return library;
}

void SetMissing() {
    SDL_SetError("%s", Library().error().empty() ? "font library incomplete" : Library().error().c_str());
}

}  // namespace

int SDLCALL TTF_Init(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_Init)) return real();
    SetMissing();
    return -1;
}

void SDLCALL TTF_Quit(void) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_Quit)) real();
}

TTF_Font* SDLCALL TTF_OpenFont(const char* file, int ptsize) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_OpenFont)) return real(file, ptsize);
    SetMissing();
    return nullptr;
}

void SDLCALL TTF_CloseFont(TTF_Font* font) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_CloseFont)) real(font);
}

void SDLCALL TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_SetFontWrappedAlign)) real(font, align);
}

int SDLCALL TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_SizeUTF8)) return real(font, text, w, h);
    SetMissing();
    return -1;
}

SDL_Surface* SDLCALL TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_RenderUTF8_Blended)) return real(font, text, fg);
    SetMissing();
    return nullptr;
}

SDL_Surface* SDLCALL TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), TTF_RenderUTF8_Blended_Wrapped))
        return real(font, text, fg, wrapLength);
    SetMissing();
    return nullptr;
}
