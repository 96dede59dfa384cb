/*
 * Renders one frame into memory and encodes it as PNG bytes in a string. ScreenshotPng picks the
 * size, has RenderFrameToSurface draw the scene on a temporary software renderer, and passes the
 * surface to the encoder through a stream that writes into the string. The surface outlives its
 * renderer and is freed once encoded.
 */
#include "app/render/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL_image.h>

#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"

namespace hv {

SDL_Surface* RenderFrameToSurface(Engine& engine, const std::filesystem::path& assetsDir, int width, int height,
                                  std::string* error) {
    // RGBA32 means the bytes lie in the order R, G, B, A whatever the machine's byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = std::string("no surface for the picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The inner block destroys the scene renderer and its caches before SDL_DestroyRenderer,
        // which would otherwise free their textures first.
        SceneRenderer scene(renderer, assetsDir);
        scene.Draw(engine, LetterboxViewport(width, height, engine.screenWidth(), engine.screenHeight()));
        // Flushes draw commands that SDL may still hold queued, so the pixels are in the surface
        // before it is used.
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

namespace {

// An SDL stream that appends to a string, so the PNG encoder writes into memory.
SDL_RWops* StringSink(std::string* bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = bytes;
    rw->hidden.unknown.data2 = nullptr;  // the write position, as an offset
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    // A seek past the end is accepted and leaves the string alone; a later write grows it, with
    // zero bytes in the gap. A target before the start fails without moving.
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<std::string*>(c->hidden.unknown.data1);
        const Sint64 at = reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2);
        const Sint64 to = whence == RW_SEEK_SET   ? offset
                          : whence == RW_SEEK_CUR ? at + offset
                                                  : static_cast<Sint64>(s->size()) + offset;
        if (to < 0) return -1;
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(to));
        return to;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t n) -> size_t {
        auto* s = static_cast<std::string*>(c->hidden.unknown.data1);
        const std::size_t at = reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2);
        const std::size_t len = size * n;
        // Grows only by what is missing, so a write after seeking back overwrites: at offset 8 of
        // 10 bytes, 4 new bytes replace 2 and extend the string to 12.
        if (s->size() < at + len) s->resize(at + len);
        s->replace(at, len, static_cast<const char*>(data), len);
        c->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at + len));
        return n;
    };
    // Frees the stream alone; the string stays with the caller.
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool ScreenshotPng(Engine& engine, const std::filesystem::path& assetsDir, std::string* png, std::string* error) {
    int height = kScreenshotHeight;
    if (engine.screenWidth() > 0 && engine.screenHeight() > 0)
        height = static_cast<int>(
            std::lround(static_cast<double>(kScreenshotWidth) * engine.screenHeight() / engine.screenWidth()));
    SDL_Surface* s = RenderFrameToSurface(engine, assetsDir, kScreenshotWidth, std::clamp(height, 16, 8192), error);
    if (!s) return false;
    // Cleared only once the frame exists, so a failed render leaves the caller's string as it was.
    png->clear();
    SDL_RWops* sink = StringSink(png);
    // The final 1 has the encoder close the stream, which frees it, so it is not released here.
    bool ok = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
    // A null sink means the allocation failed in SDL and not in the encoder, so the reason comes
    // from SDL.
    if (!ok && error) *error = std::string("cannot encode the picture: ") + (sink ? IMG_GetError() : SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace hv
