#pragma once
// Pictures of the current frame without a display: the scene is drawn by the same
// SceneRenderer as the window, on a software renderer over an RGBA32 surface, so the
// picture is the same on every machine.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace hv {

class Engine;

constexpr int kScreenshotWidth = 1080, kScreenshotHeight = 1920;

// The frame as an RGBA32 surface the caller frees, or null with the reason in `error`.
SDL_Surface* RenderFrameToSurface(Engine& engine, const std::filesystem::path& assetsDir, int width, int height,
                                  std::string* error);
// Draws the frame at 1080 x 1920 and writes it as a PNG; the file's folder is created.
bool SaveScreenshot(Engine& engine, const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                    std::string* error);

}  // namespace hv
