#include "app/desktop/DesktopApp.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "app/desktop/EventScript.h"
#include "app/desktop/MixerAudio.h"
#include "app/desktop/PointerInput.h"
#include "app/driver/ScriptFile.h"
#include "app/render/AssetFolder.h"
#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/SaveFolder.h"
#include "game/shell/GameSetup.h"

namespace hv {

namespace {

constexpr int kCanvasW = 1080, kCanvasH = 1920;
// The frame cap: vsync where the renderer has it, and a sleep on top, because software
// renderers and virtual displays present at once and would spin a core drawing frames that
// nobody can see.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The store's notice (a save that cannot be read, or saving that fails) as a banner over
// the top of the game: the player must know that progress is not being kept.
void DrawSaveNotice(SDL_Renderer* r, TextCache& texts, const SDL_Rect& viewport, const std::string& notice) {
    if (notice.empty()) return;
    SDL_RenderSetViewport(r, nullptr);
    const int pad = std::max(8, viewport.w / 60);
    const int size = std::max(14, viewport.w / 28);
    const TextCache::Entry* text = texts.Get(notice, size, viewport.w - 2 * pad, 1);
    const int h = (text ? text->h : size) + 2 * pad;
    SDL_Rect band{viewport.x, viewport.y, viewport.w, h};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 150, 20, 20, 235);
    SDL_RenderFillRect(r, &band);
    if (text && text->texture) {
        SDL_Rect at{viewport.x + (viewport.w - text->w) / 2, viewport.y + pad, text->w, text->h};
        SDL_RenderCopy(r, text->texture, nullptr, &at);
    }
}
// A frame that took longer (a stall, a debugger) is stepped as this much, so timers do not
// leap and drags do not teleport.
constexpr double kMaxStep = 0.1;

struct Options {
    std::string content, assets, save, script;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    int width = 540, height = 960;
};

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        std::string v;
        if (s != "--content" && s != "--assets" && s != "--save" && s != "--seed" && s != "--script" && s != "--size") {
            err << "hearthvale: unknown option '" << s << "'\n";
            return false;
        }
        if (i + 1 >= args.size()) {
            err << "hearthvale: " << s << " needs a value\n";
            return false;
        }
        v = args[++i];
        if (s == "--content")
            o->content = v;
        else if (s == "--assets")
            o->assets = v;
        else if (s == "--save")
            o->save = v;
        else if (s == "--script")
            o->script = v;
        else if (s == "--seed") {
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o->seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                err << "hearthvale: --seed needs a whole number, got '" << v << "'\n";
                return false;
            }
            o->seedGiven = true;
        } else {
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(v);
            if (!(in >> w >> x >> h) || x != 'x' || w < 90 || h < 160 || w > 8192 || h > 8192) {
                err << "hearthvale: --size needs WIDTHxHEIGHT (at least 90x160), got '" << v << "'\n";
                return false;
            }
            o->width = w;
            o->height = h;
        }
    }
    return true;
}

// What the main thread and the system's background notice share. On phones
// SDL_APP_WILLENTERBACKGROUND arrives on a system thread through the event filter, with
// only seconds to save; the engine is touched under `mutex` from both sides.
struct AppState {
    Engine* engine = nullptr;
    MixerAudio* audio = nullptr;
    std::mutex mutex;
    bool background = false;
    bool quitted = false;

    void GoBackground() {
        if (background || quitted) return;
        background = true;
        engine->Focus(false);
        engine->Pause(true);  // flushes the store
        audio->PauseAll(true);
    }
    void Return() {
        if (!background || quitted) return;
        background = false;
        audio->PauseAll(false);
        engine->Pause(false);
        engine->Focus(true);
    }
    void Quit() {
        if (quitted) return;
        engine->Quit();  // flushes the store
        quitted = true;
    }
};

int SDLCALL SystemEvents(void* data, SDL_Event* e) {
    auto* app = static_cast<AppState*>(data);
    if (e->type == SDL_APP_WILLENTERBACKGROUND) {
        std::lock_guard lock(app->mutex);
        app->GoBackground();
    } else if (e->type == SDL_APP_TERMINATING) {
        std::lock_guard lock(app->mutex);
        app->Quit();
    }
    return 1;
}

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoUp = false;
    ~SdlWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

DesktopRun RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    DesktopRun run;
    Options o;
    if (!ParseOptions(args, &o, err)) {
        run.status = 2;
        return run;
    }
    std::unique_ptr<EventScript> script;
    if (!o.script.empty()) {
        std::string text, why;
        if (!ReadScriptFile(o.script, &text, &why)) {
            err << "hearthvale: " << why << '\n';
            run.status = 2;
            return run;
        }
        script = std::make_unique<EventScript>();
        if (!script->Parse(text, &why)) {
            err << "hearthvale: " << o.script << ": " << why << '\n';
            run.status = 2;
            return run;
        }
    }

    SdlWindow sdl;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "hearthvale: no display (" << SDL_GetError() << ")\n";
        run.noDisplay = true;
        return run;
    }
    sdl.videoUp = true;
    // Without a display SDL falls back to drivers that draw nowhere; nobody would see that
    // window. Someone who asks for such a driver by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        err << "hearthvale: no display (only the " << driver << " video driver is available)\n";
        run.noDisplay = true;
        return run;
    }
    sdl.window = SDL_CreateWindow("Hearthvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        err << "hearthvale: no window could be opened (" << SDL_GetError() << ")\n";
        run.noDisplay = true;
        return run;
    }
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        err << "hearthvale: no renderer for the window (" << SDL_GetError() << ")\n";
        run.status = 1;
        return run;
    }

    Log::SetEcho(true);
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(sdl.renderer, &info) == 0)
        Log::Write(std::string("Window: ") + info.name + " renderer" +
                   ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
    const std::filesystem::path assets = o.assets.empty() ? AssetFolderFor(o.content) : std::filesystem::path(o.assets);
    // The mixer outlives the engine: tearing the scene down still stops its sources.
    MixerAudio audio(assets / "sounds");
    std::uint64_t seed = o.seedGiven ? o.seed : SDL_GetPerformanceCounter();
    EngineOptions eo;
    eo.seed = seed;
    eo.screenWidth = kCanvasW;
    eo.screenHeight = kCanvasH;
    auto engine = std::make_unique<Engine>(std::make_unique<SystemClock>(),
                                           std::make_unique<PrefStore>(ResolveSaveFolder(o.save)), eo);
    engine->SetHaptics(std::make_unique<LogHaptics>());
    engine->audio().SetDevice(&audio);
    audio.RegisterLengths(engine->audio());
    std::vector<std::string> errors;
    if (!RegisterGameScenes(*engine, GameSetup{ContentDirOr(o.content), assets, UserCacheFolder()}, &errors)) {
        err << "hearthvale: the game content does not load:\n";
        for (const auto& e : errors) err << "  " << e << '\n';
        run.status = 1;
        return run;
    }

    auto renderer = std::make_unique<SceneRenderer>(sdl.renderer, assets);
    PointerInput input;
    SDL_Rect viewport{};
    auto layout = [&] {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
        // The whole window is the screen: the camera keeps the layout's width (or its height
        // on a wide window) and the background fills the rest, as on a phone of that shape.
        viewport = {0, 0, std::max(ow, 1), std::max(oh, 1)};
        engine->SetScreenSize(viewport.w, viewport.h);
        input.SetView(viewport, ww, wh, ow, oh);
    };
    layout();

    AppState app;
    app.engine = engine.get();
    app.audio = &audio;
    SDL_SetEventFilter(SystemEvents, &app);
    const Uint32 windowId = SDL_GetWindowID(sdl.window);

    engine->LoadScene("Gameplay");
    long long frames = 0, drawn = 0;
    std::uint64_t shown = 0;
    bool redraw = true;  // the window's contents are lost: draw even an unchanged frame
    std::string noticeShown;
    const double started = Seconds();
    double last = started;
    bool quit = false;
    std::vector<SDL_Event> events;
    while (!quit) {
        const double frameStart = Seconds();
        if (script) {
            std::lock_guard lock(app.mutex);
            script->Pump(*engine, input, windowId, frameStart - started);
        }
        events.clear();
        SDL_Event e;
        bool inBackground;
        {
            std::lock_guard lock(app.mutex);
            inBackground = app.background;
        }
        // In the background nothing is stepped or drawn: the loop sleeps on the queue.
        if (inBackground && SDL_WaitEventTimeout(&e, 250)) events.push_back(e);
        while (SDL_PollEvent(&e)) events.push_back(e);

        std::lock_guard lock(app.mutex);
        for (const SDL_Event& ev : events) {
            if (ev.type == SDL_QUIT)
                quit = true;
            else if (ev.type == SDL_APP_DIDENTERBACKGROUND)
                app.GoBackground();
            else if (ev.type == SDL_APP_DIDENTERFOREGROUND)
                app.Return();
            else if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        quit = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        input.Cancel(*engine);
                        app.GoBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        app.Return();
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        layout();
                        redraw = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw = true;
                        break;
                    default:
                        break;
                }
            } else if (!app.background) {
                input.Handle(ev, *engine);
            }
        }
        if (quit || app.quitted) break;
        const double now = Seconds();
        if (app.background) {
            last = now;  // time in the background is the wall clock's business, not a frame's
            continue;
        }
        engine->Step(std::min(now - last, kMaxStep));
        last = now;
        ++frames;
        // A frame that would look exactly like the one on screen is not drawn again.
        const std::uint64_t signature = renderer->Signature(*engine, viewport);
        std::string notice = engine->prefs().saveNotice();
        if (redraw || signature != shown || notice != noticeShown) {
            renderer->Draw(*engine, viewport);
            DrawSaveNotice(sdl.renderer, renderer->texts(), viewport, notice);
            noticeShown = std::move(notice);
            SDL_RenderPresent(sdl.renderer);
            shown = signature;
            redraw = false;
            ++drawn;
        }
        const double spent = Seconds() - frameStart;
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }

    {
        std::lock_guard lock(app.mutex);
        app.Quit();
    }
    SDL_SetEventFilter(nullptr, nullptr);
    if (script) {
        nlohmann::json summary = {{"frames", frames},
                                  {"framesDrawn", drawn},
                                  {"pointerEvents", input.queued()},
                                  {"storeFlushes", engine->prefs().flushCount()},
                                  {"scriptDone", script->done()}};
        if (!script->error().empty()) {
            summary["scriptError"] = script->error();
            err << "hearthvale: " << o.script << ": " << script->error() << '\n';
            run.status = 2;
        }
        out << summary.dump() << '\n';
        out.flush();
    }
    renderer.reset();
    engine.reset();
    Log::SetEcho(false);
    return run;
}

}  // namespace hv
