#include "app/render/Screenshot.h"

#include <SDL_image.h>

#include <system_error>

#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"

namespace hv {

SDL_Surface* RenderFrameToSurface(Engine& engine, const std::filesystem::path& assetsDir, int width, int height,
                                  std::string* error) {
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
        SceneRenderer scene(renderer, assetsDir);
        scene.Draw(engine, LetterboxViewport(width, height, engine.screenWidth(), engine.screenHeight()));
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool SaveScreenshot(Engine& engine, const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                    std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* s = RenderFrameToSurface(engine, assetsDir, kScreenshotWidth, kScreenshotHeight, error);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok && error) *error = "cannot write " + file.filename().string() + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace hv
