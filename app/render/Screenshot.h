#pragma once
// Pictures of the current frame without a display: the scene is drawn by the same
// SceneRenderer as the window, on a software renderer over an RGBA32 surface, so the
// picture is the same on every machine.
#include <filesystem>
#include <string>

#include <SDL.h>

namespace hv {

class Engine;

constexpr int kScreenshotWidth = 1080, kScreenshotHeight = 1920;

// The frame as an RGBA32 surface the caller frees, or null with the reason in `error`.
SDL_Surface* RenderFrameToSurface(Engine& engine, const std::filesystem::path& assetsDir, int width, int height,
                                  std::string* error);
// Draws the frame 1080 pixels wide, as tall as the engine's screen shape asks (1920 for
// 9:16), and encodes it as PNG bytes; where they are written is the caller's business.
bool ScreenshotPng(Engine& engine, const std::filesystem::path& assetsDir, std::string* png, std::string* error);

}  // namespace hv
