/*
 * Runs the SDL front end: one Impl owns the window, sound, input and renderer, and SdlApp forwards
 * to it. Each Step times the frame, passes SDL's events to the hooks, steps the world, updates the
 * sound, draws if needed and waits out the frame. The renderer may come later than the window:
 * until TryChooseRenderer has a decision the window stays hidden and frames run undrawn. Events
 * and setters don't draw themselves; they raise forceRedraw, which the next drawn frame clears.
 * Hooks arrive after construction, so the code copes with a missing world.
 */
#include "engine/backends/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/GlProbe.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlWindowSetup.h"
#include "engine/backends/sdl/TouchFilter.h"
#include "engine/backends/sdl/WindowLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/FramePacer.h"
#include "engine/media/PicturePreload.h"
#include "engine/media/SilentAudioDevice.h"

#ifdef __EMSCRIPTEN__
#include "engine/backends/web/BrowserPage.h"
#endif

namespace eng {
namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Keeps SDL's video and event subsystems up for the app's lifetime.
struct VideoLibrary {
    VideoLibrary() {
        NameWindowClass();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw NoDisplayError(NoDisplayMessage(SDL_GetError()));
        // A driver that shows no window counts as having no display. The destructor doesn't run
        // when a constructor throws, so the subsystems started above are shut down by hand.
        if (const std::string driver = SDL_GetCurrentVideoDriver(); InvisibleDriver(driver)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw NoDisplayError(NoDisplayMessage("SDL found only its \"" + driver + "\" driver"));
        }
    }
    ~VideoLibrary() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last user also ends SDL's helpers (D-Bus and the like) that no subsystem owns.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    VideoLibrary(const VideoLibrary&) = delete;
    VideoLibrary& operator=(const VideoLibrary&) = delete;
};

// Counts from an arbitrary start, so only differences between two calls mean anything. The pacer
// must get all its times from here.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// The order of the members matters: they are built from the top, so options is filled before pacer
// reads it and SDL's video is up before the window is made. The renderer must go before the window
// it draws to.
struct SdlApp::Impl {
    SdlAppOptions options;
    // Torn down from the bottom: renderer, window, sound, then SDL itself, then the fonts.
    std::unique_ptr<Fonts> fonts;
    VideoLibrary video;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    SdlInput input;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<PicturePreload> preload;
    FrontEndHooks hooks;
    FramePacer pacer;
    DrawList drawList;

    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    // Starts true so that the first frame is drawn whatever the game reports.
    bool forceRedraw = true;
    bool running = false;
    // Once set it stays set, so a Step called after the end does nothing but return false.
    bool finished = false;
    std::int64_t frames = 0;
    bool fullscreen = false;
    bool minimized = false;
    // The left button's press was delivered and its release is still to come; CancelPointers ends
    // such a press.
    bool mouseDown = false;
    bool screenSaverDisabled = false;
    bool focused = true;
    bool musicInBackground = false;
    WindowPlacement placement;
    TouchFilter touches;
    // Set once and then kept: a later answer from the probe doesn't change the renderer of a
    // running app.
    std::optional<RendererDecision> decision;
    // The probe's answer was passed on (or found not worth remembering).
    bool probeFollowed = false;

    explicit Impl(SdlAppOptions o)
        : options(std::move(o)),
          fonts(std::make_unique<Fonts>()),
          audio(OpenAudio()),
          pacer(options.fixedFrameSeconds) {
        FittedPlacement start = StartPlacement(options.placement);
#ifdef __EMSCRIPTEN__
        // The page lays the canvas out over the whole screen; the window takes that size.
        if (int width = 0, height = 0; CanvasCssSize(width, height))
            start = FittedPlacement{width, height, std::nullopt, std::nullopt, false};
#endif
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Asked without waiting, so a slow probe doesn't hold up the window. A fixed preference or
        // a remembered name can already decide here.
        const bool chosen = TryChooseRenderer(false);
        // Shown with its first frame: a GL renderer would make the window again.
        if (!chosen)
            flags |= SDL_WINDOW_HIDDEN;
        window.reset(SDL_CreateWindow(
            options.title.c_str(), start.x.value_or(SDL_WINDOWPOS_CENTERED),
            start.y.value_or(SDL_WINDOWPOS_CENTERED), start.width, start.height, flags));
        if (!window)
            throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
        fullscreen = options.fullscreen;
        musicInBackground = options.musicInBackground;
        SetWindowIcon(window.get(), options.iconFile);
        // RememberPlacement records nothing in full screen, so a start there would otherwise leave
        // no windowed size to go back to.
        placement = {0, 0, start.width, start.height, fullscreen};
        SDL_GetWindowPosition(window.get(), &placement.x, &placement.y);
        if (chosen)
            MakeRenderer();
        // MakeRenderer does this too, but when no renderer was made yet the frames stepped before
        // it comes still need a size in Screen.
        UpdateSizes();
        SDL_StartTextInput();
    }

    // What the probe says now, with a pending one past the wait counted as timed out.
    GlProbeAnswer ProbeAnswerNow(bool waitNow) {
        GlProbeAnswer answer;
        if (!options.glProbe) {
            answer.outcome = GlProbeAnswer::Outcome::Failed;
            answer.detail = "no probe";
            return answer;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(options.glProbe->Age());
        // Only the rest of the wait is spent: with 600 ms allowed and 250 gone, WaitFor gets 350.
        // Once the time is used up, or when waitNow is false, the probe is just polled.
        answer = waitNow && waited < options.glProbeWait
                     ? options.glProbe->WaitFor(options.glProbeWait - waited)
                     : options.glProbe->Poll();
        // The age is read afresh because WaitFor may have used up the time. Only a pending answer
        // is turned into a timeout, so one that came late but is here still counts.
        if (answer.outcome == GlProbeAnswer::Outcome::Pending &&
            options.glProbe->Age() >= options.glProbeWait) {
            answer.outcome = GlProbeAnswer::Outcome::TimedOut;
            answer.detail = "none within " + std::to_string(options.glProbeWait.count()) + " ms";
        }
        return answer;
    }

    // Decides the renderer when it can be (at once when `waitNow`, within the probe's wait).
    bool TryChooseRenderer(bool waitNow) {
        if (decision)
            return true;
        if (options.renderer == RendererPreference::Automatic && !options.glProbe) {
            decision = RendererDecision{WindowRenderer::Accelerated, "no GL probe was asked for"};
            return true;
        }
        // With a fixed preference the probe isn't consulted; the default answer only fills the
        // argument.
        const GlProbeAnswer answer = options.renderer == RendererPreference::Automatic
                                         ? ProbeAnswerNow(waitNow)
                                         : GlProbeAnswer{};
        decision = ChooseWindowRenderer(options.renderer, answer, options.rememberedGlRenderer);
        if (decision && options.renderer != RendererPreference::Automatic &&
            !options.rendererAskedBy.empty())
            decision->reason += " (" + options.rendererAskedBy + ")";
        return decision.has_value();
    }

    // Needs the window and a decision, which is dereferenced unchecked: call it only after
    // TryChooseRenderer gave true or decision was set by hand.
    void MakeRenderer() {
        const bool software = decision->renderer == WindowRenderer::Software;
        Log::Message(std::string("Window renderer: ") + (software ? "software" : "accelerated") +
                     ", as " + decision->reason);
        renderer = SdlRenderer::ForWindow(window.get(), fonts.get(), decision->renderer);
        renderer->SetKeepLastFrame(options.keepLastFrame);
        Log::Message("Renderer: " + renderer->BackendName());
        if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_HIDDEN)
            SDL_ShowWindow(window.get());
        // On a high-DPI display the renderer's output can have more pixels than the window has
        // units, so the sizes used until now may be too small.
        UpdateSizes();
    }

    // Once the renderer is chosen: a probe's late answer is logged and, when new, remembered.
    void FollowProbe() {
        if (probeFollowed || !options.glProbe)
            return;
        const GlProbeAnswer& answer = options.glProbe->Poll();
        if (answer.outcome == GlProbeAnswer::Outcome::Pending)
            return;
        // Set for failures as well, so the outcome is logged once and not on every frame.
        probeFollowed = true;
        const double seconds = std::chrono::duration<double>(options.glProbe->Age()).count();
        if (answer.outcome != GlProbeAnswer::Outcome::Answered) {
            Log::Warning("GL probe: " + answer.detail);
            return;
        }
        Log::Message("GL probe: \"" + answer.renderer + "\" after " +
                     std::to_string(static_cast<int>(seconds * 1000.0)) + " ms");
        // This changes a later launch, not this one. If a remembered "llvmpipe" chose software and
        // the probe now names another driver, the app keeps drawing in software and the new name
        // is handed over to be remembered.
        if (answer.renderer != options.rememberedGlRenderer && options.rememberGlRenderer)
            options.rememberGlRenderer(answer.renderer);
    }

    // For a caller that needs a renderer now: it waits for no more than what is left of
    // glProbeWait. The fallback makes sure that decision is set on both paths before MakeRenderer
    // reads it.
    void EnsureRenderer() {
        if (renderer)
            return;
        if (!TryChooseRenderer(true))
            decision = RendererDecision{WindowRenderer::Software, "nothing else decided in time"};
        MakeRenderer();
    }

    static std::unique_ptr<AudioDevice> OpenAudio() {
        if (auto device = SdlAudioDevice::Open())
            return device;
        Log::Warning("Audio: playing silently");
        return std::make_unique<SilentAudioDevice>();
    }

    // Music and sounds rest while the player is away from the window.
    void FollowAttention() {
        // Works from the stored flags, so callers must update minimized or focused before they
        // call this.
        const bool away = minimized || !focused;
        audio->Suspend(away, away && !musicInBackground);
    }

    void RememberPlacement() {
        // In these states the window's size is not the one to restore later. Our own flag is asked
        // as well as SDL's, because SetFullscreen sets it just before UpdateSizes leads here.
        if (fullscreen || (SDL_GetWindowFlags(window.get()) &
                           (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)))
            return;
        SDL_GetWindowPosition(window.get(), &placement.x, &placement.y);
        SDL_GetWindowSize(window.get(), &placement.width, &placement.height);
    }

    void UpdateSizes() {
        RememberPlacement();
        SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
        // Until there is a renderer to ask, one window unit is taken as one pixel. MakeRenderer
        // calls this again to correct it.
        if (renderer) {
            renderer->OutputSize(drawableWidth, drawableHeight);
        } else {
            drawableWidth = windowWidth;
            drawableHeight = windowHeight;
        }
        Screen::SetSize(drawableWidth, drawableHeight);
        forceRedraw = true;
    }

    // Mouse events come in window units while the game draws in output pixels. With a scale of 2,
    // a click at (100, 200) lands at (200, 400).
    Vec2 ToDrawable(int x, int y) const {
        const PixelScale s =
            DrawableScale(windowWidth, windowHeight, drawableWidth, drawableHeight);
        return {static_cast<float>(x) * s.x, static_cast<float>(y) * s.y};
    }

    void Pointer(PointerEvent::Type type, int id, Vec2 at) {
        CallHook(hooks.onPointer, PointerEvent{type, id, at.x, at.y});
    }

    // After the focus is gone a release may never arrive, so open presses end with Cancel and the
    // game doesn't take them for clicks. The mouse gets one only if its button was down.
    void CancelPointers() {
        if (mouseDown)
            Pointer(PointerEvent::Type::Cancel, 0, {});
        mouseDown = false;
        Deliver(touches.CancelAll());
    }

    void Deliver(const std::vector<PointerEvent>& events) {
        for (const PointerEvent& event : events)
            CallHook(hooks.onPointer, event);
    }

    // Does nothing without a world, as is the case until SetHooks brings one.
    void Notify(const std::function<void(World&)>& call) {
        if (hooks.world)
            call(*hooks.world);
    }

    void Handle(const SDL_Event& e) {
        // The input object sees each event first, and what it takes isn't handled again below. The
        // lambda gives it the same window-to-pixel conversion as the mouse events here.
        if (input.Handle(e, hooks, [this](int x, int y) { return ToDrawable(x, y); }))
            return;
        switch (e.type) {
            case SDL_QUIT:
                // The world is told before the loop ends, because Step then goes straight to
                // Finish without stepping it again. Events still in the queue are left unhandled.
                Notify([](World& w) { w.NotifyQuit(); });
                running = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(e.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Notify([](World& w) { w.NotifyPause(true); });
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Notify([](World& w) { w.NotifyPause(false); });
                forceRedraw = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as fingers; their mouse copies would double them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                Pointer(mouseDown ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                        ToDrawable(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(PointerEvent::Type::Move, 0, ToDrawable(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, not window units, so they are
                // multiplied by the output size without ToDrawable: 0.5 on a width of 1080 gives
                // 540.
                const float x = e.tfinger.x * static_cast<float>(drawableWidth);
                const float y = e.tfinger.y * static_cast<float>(drawableHeight);
                const std::int64_t finger = e.tfinger.fingerId;
                Deliver(e.type == SDL_FINGERDOWN ? touches.Down(finger, x, y)
                        : e.type == SDL_FINGERUP ? touches.Up(finger, x, y)
                                                 : touches.Move(finger, x, y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.keysym.sym == SDLK_F11) {
                    // A held key repeats its press, which would switch back and forth; only the
                    // first one counts. Both the press and the release of F11 end here, so onKey
                    // never gets them.
                    if (e.type == SDL_KEYDOWN && !e.key.repeat)
                        SetFullscreen(!fullscreen);
                    break;
                }
                KeyEvent key{KeyNameFromSdl(SDL_GetKeyName(e.key.keysym.sym)),
                             e.type == SDL_KEYDOWN};
                CallHook(hooks.onKey, key);
                break;
            }
            case SDL_TEXTINPUT:
                CallHook(hooks.onText, TextInputEvent{e.text.text});
                break;
            default:
                break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateSizes();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                forceRedraw = true;
                break;
            case SDL_WINDOWEVENT_MOVED:
                RememberPlacement();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                FollowAttention();
                Notify([](World& world) { world.NotifyFocus(true); });
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Comes before NotifyFocus, so the game sees its open gestures end before it hears
                // that the focus is gone.
                CancelPointers();
                focused = false;
                FollowAttention();
                Notify([](World& world) { world.NotifyFocus(false); });
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized = true;
                FollowAttention();
                Notify([](World& world) { world.NotifyPause(true); });
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // A restore also follows when a maximised window goes back to its normal size,
                // with no pause before it. Asking minimized first keeps each NotifyPause(false)
                // here paired with an earlier pause, so the flag may be cleared only afterwards.
                if (minimized)
                    Notify([](World& world) { world.NotifyPause(false); });
                minimized = false;
                FollowAttention();
                forceRedraw = true;
                break;
            default:
                break;
        }
    }

    void SetFullscreen(bool on) {
        // On failure the flag keeps its old value, so Fullscreen() and the next F11 still go by
        // the state the window is in.
        if (SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
            return;
        }
        fullscreen = on;
        UpdateSizes();
    }

    void FollowNeverSleep() {
        if (Time::NeverSleep() == screenSaverDisabled)
            return;
        screenSaverDisabled = Time::NeverSleep();
        if (screenSaverDisabled)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    void DrawFrame() {
        const auto start = std::chrono::steady_clock::now();
        renderer->Begin(drawableWidth, drawableHeight);
        // One list is reused from frame to frame. The black background is set before the hook
        // runs, so the game can put another colour in its place.
        drawList.Clear();
        drawList.clearColor = Color::Black();
        CallHook(hooks.buildDrawList, drawList);
        renderer->Draw(drawList);
        renderer->End();
        if (options.preloadPictures)
            PreloadAfterFrame(preload, *renderer, std::chrono::steady_clock::now() - start);
    }

    bool WantsRedraw() {
        if (forceRedraw || !hooks.needsRedraw)
            return true;
        try {
            return hooks.needsRedraw();
        } catch (const std::exception& e) {
            // When the game can't say whether it changed, the frame is drawn: one drawn needlessly
            // does less harm than a stale picture.
            Log::Exception(e);
            return true;
        }
    }

    // One frame: input, one World::Step (more when the game asks), drawing when needed. False once
    // the window closed, the game quit or the frame limit was reached.
    bool Step() {
        // A browser's callback may call again after the end; nothing is polled or stepped then.
        if (finished)
            return false;
        const double dt = pacer.BeginFrame(Seconds());
        SDL_Event e;
        running = true;
        while (running && SDL_PollEvent(&e))
            Handle(e);
        if (!running)
            return Finish();
        // The body runs once even without a world, so afterStep is called every frame. Each extra
        // step gets the full dt again: three steps at 0.016 s move the world on by 0.048 s, while
        // the sound below is updated once with 0.016. A quit request stops further steps.
        for (int steps = 0; steps == 0 || (hooks.world && !hooks.world->QuitRequested() &&
                                           WantsAnotherStep(hooks, steps));
             ++steps) {
            if (hooks.world)
                hooks.world->Step(static_cast<float>(dt));
            CallHook(hooks.afterStep);
        }
        audio->Update(dt);
        FollowNeverSleep();
        // The game's own request to quit is seen only after its steps, unlike a closed window,
        // which ends the frame before them.
        if (hooks.world && hooks.world->QuitRequested()) {
            hooks.world->NotifyQuit();
            return Finish();
        }
        // Asked again on each frame without waiting, so the window appears on the first frame
        // after the probe answers or its time runs out.
        if (!renderer && TryChooseRenderer(false))
            MakeRenderer();
        // Goes on after the choice, since a preference or a remembered name can decide before the
        // probe has answered.
        if (renderer)
            FollowProbe();
        // While the window is minimised or has no renderer, forceRedraw isn't cleared, so the
        // first frame that can be drawn is.
        if (renderer && !minimized && WantsRedraw()) {
            DrawFrame();
            forceRedraw = false;
        }
        // Counts frames stepped, drawn or not, and only when a limit is set. With a limit of 3 the
        // third call does its full work and then returns false without waiting.
        if (options.frameLimit > 0 && ++frames >= options.frameLimit)
            return Finish();
        WaitForNextFrame();
        return true;
    }

    // A browser calls each frame at the display's rate; waiting there would only stall the page.
    void WaitForNextFrame() {
#ifndef __EMSCRIPTEN__
        const double wait = pacer.WaitBeforeNextFrame(Seconds(), Time::TargetFrameRate());
        // The cast drops the fraction, so 0.0159 s sleeps for 15 ms: rounding makes a frame early
        // rather than late.
        if (wait > 0.0)
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
#endif
    }

    bool Finish() {
        running = false;
        finished = true;
        return false;
    }

    int Run() {
        while (Step()) {
        }
        return 0;
    }
};

SdlApp::SdlApp(SdlAppOptions options) {
    RegisterAudioSource();
#ifdef __EMSCRIPTEN__
    KeepWritesInBrowserStorage();
#endif
    impl_ = std::make_unique<Impl>(std::move(options));
}

// Defined here because unique_ptr can delete Impl only where the type is complete; the header
// merely declares it.
SdlApp::~SdlApp() = default;

// New hooks may mean a wholly different picture, so the next frame is drawn without asking
// needsRedraw.
void SdlApp::SetHooks(FrontEndHooks hooks) {
    impl_->hooks = std::move(hooks);
    impl_->forceRedraw = true;
}

int SdlApp::Run() {
    return impl_->Run();
}

bool SdlApp::Step() {
    return impl_->Step();
}

void SdlApp::RequestRedraw() {
    impl_->forceRedraw = true;
}

void SdlApp::SetFullscreen(bool fullscreen) {
    impl_->SetFullscreen(fullscreen);
}

bool SdlApp::Fullscreen() const {
    return impl_->fullscreen;
}

// The stored placement has the full-screen flag from the start of the app; the current one is
// filled in on a copy.
WindowPlacement SdlApp::Placement() const {
    WindowPlacement out = impl_->placement;
    out.fullscreen = impl_->fullscreen;
    return out;
}

int SdlApp::ControllerCount() const {
    return impl_->input.ControllerCount();
}

// Applied at once, so a change made while the window is unfocused pauses or resumes the music
// right away.
void SdlApp::SetMusicInBackground(bool keep) {
    impl_->musicInBackground = keep;
    impl_->FollowAttention();
}

Fonts& SdlApp::GetFonts() {
    return *impl_->fonts;
}

// When no frame has made the renderer yet, this may wait for the probe, and it shows the hidden
// window.
Renderer& SdlApp::GetRenderer() {
    impl_->EnsureRenderer();
    return *impl_->renderer;
}

const std::optional<RendererDecision>& SdlApp::RendererChoice() const {
    return impl_->decision;
}

AudioDevice& SdlApp::Audio() {
    return *impl_->audio;
}

}  // namespace eng
