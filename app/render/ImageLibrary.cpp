// The SDL_image functions the game calls, standing in for the library's own: each opens
// libSDL2_image (and its picture decoders) on its first call, so only a command that
// loads or saves a picture pays for them. Without the library a picture fails to load
// or save with SDL's error set, as any other unreadable picture would.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/SharedLibrary.h"

namespace {

// The soname matches the major version of the header compiled against.
hv::SharedLibrary& Library() {
    static hv::SharedLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

void SetMissing() {
    SDL_SetError("%s", Library().error().empty() ? "picture library incomplete" : Library().error().c_str());
}

}  // namespace

SDL_Surface* SDLCALL IMG_Load(const char* file) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), IMG_Load)) return real(file);
    SetMissing();
    return nullptr;
}

int SDLCALL IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    if (auto real = HV_LIBRARY_FUNCTION(Library(), IMG_SavePNG_RW)) return real(surface, dst, freedst);
    if (freedst && dst) SDL_RWclose(dst);
    SetMissing();
    return -1;
}
