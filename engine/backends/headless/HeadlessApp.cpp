/*
 * Runs the front-end hooks frame by frame without a window. Run calls StepFrame until the frame
 * limit or a quit; each StepFrame delivers queued input, steps the world, updates the audio and
 * draws if drawing is on and a redraw is wanted. Injected input collects in pending_ and is
 * swapped into delivering_, so a handler can inject more while the current batch is being walked.
 */
#include "engine/backends/headless/HeadlessApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/backends/sdl/Fonts.h"
#include "engine/backends/sdl/SoftwareRenderer.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/PicturePreload.h"
#include "engine/media/Renderer.h"

namespace eng {

HeadlessApp::HeadlessApp(HeadlessOptions options) : options_(std::move(options)) {
    RegisterAudioSource();
    if (options_.loadFonts)
        fonts_ = std::make_unique<Fonts>();
    // The renderer is given a plain pointer to the fonts, null without them, so the fonts must be
    // made first and outlive it.
    renderer_ = CreateSoftwareRenderer(fonts_.get());
    Screen::SetSize(options_.width, options_.height);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::SetHooks(FrontEndHooks hooks) {
    hooks_ = std::move(hooks);
    // New hooks may show something else, so the next drawn frame does not wait for needsRedraw.
    forceRedraw_ = true;
}

void HeadlessApp::Inject(const PointerEvent& event) {
    pending_.emplace_back(event);
}
void HeadlessApp::Inject(const KeyEvent& event) {
    pending_.emplace_back(event);
}
void HeadlessApp::Inject(const TextInputEvent& event) {
    pending_.emplace_back(event);
}

void HeadlessApp::Deliver(const Input& input) {
    if (const auto* pointer = std::get_if<PointerEvent>(&input))
        CallHook(hooks_.onPointer, *pointer);
    else if (const auto* key = std::get_if<KeyEvent>(&input))
        CallHook(hooks_.onKey, *key);
    else if (const auto* text = std::get_if<TextInputEvent>(&input))
        CallHook(hooks_.onText, *text);
}

// Without a needsRedraw hook each frame counts as changed, and so does one whose hook throws.
bool HeadlessApp::WantsRedraw() {
    if (forceRedraw_ || !hooks_.needsRedraw)
        return true;
    try {
        return hooks_.needsRedraw();
    } catch (const std::exception& e) {
        Log::Exception(e);
        return true;
    }
}

bool HeadlessApp::StepFrame() {
    if (quit_)
        return false;
    // Input injected by a handler runs next frame, as it would on a device.
    delivering_.swap(pending_);
    const float seconds = delivering_.empty() ? NextStepSeconds() : options_.frameSeconds;
    for (const Input& input : delivering_)
        Deliver(input);
    delivering_.clear();
    // Input a handler injected waits for the next frame, as it would after a single step.
    for (int steps = 0;
         steps == 0 || (pending_.empty() && hooks_.world && !hooks_.world->QuitRequested() &&
                        WantsAnotherStep(hooks_, steps));
         ++steps) {
        // Only the first step may cover skipped time; further steps cover one plain frame each.
        if (hooks_.world)
            hooks_.world->Step(steps == 0 ? seconds : options_.frameSeconds);
        CallHook(hooks_.afterStep);
    }
    audio_.Update(seconds);
    ++frames_;
    // The quit frame is not drawn, and quit_ stops later calls at the top, so the notification
    // runs once.
    if (hooks_.world && hooks_.world->QuitRequested()) {
        hooks_.world->NotifyQuit();
        quit_ = true;
        return false;
    }
    if (options_.drawFrames && WantsRedraw())
        DrawNow();
    return true;
}

float HeadlessApp::NextStepSeconds() const {
    const float frame = options_.frameSeconds;
    // The first frame is not stretched, and a frame time of zero or less must not reach the
    // divisions below.
    if (!options_.skipIdleFrames || frames_ == 0 || frame <= 0.0f)
        return frame;
    // With frames of 0.25 s and 5 s at most, most is 20. A need in 1 s gives ceil(4) - 1 = 3
    // frames, or 0.75 s; a need in 0.1 s gives 0, raised to 1.
    const double most = std::max(1.0, std::floor(double{options_.maxSkipSeconds} / frame));
    const std::optional<double> soonest = FrameDemand::Soonest();
    // One frame short of the need: the frame that meets it is stepped as it always is.
    const double frames = soonest ? std::ceil(*soonest / frame) - 1.0 : most;
    return frame * static_cast<float>(std::clamp(frames, 1.0, most));
}

void HeadlessApp::DrawNow() {
    const auto start = std::chrono::steady_clock::now();
    renderer_->Begin(Screen::Width(), Screen::Height());
    drawList_.Clear();
    drawList_.clearColor = Color::Black();
    CallHook(hooks_.buildDrawList, drawList_);
    renderer_->Draw(drawList_);
    renderer_->End();
    forceRedraw_ = false;
    if (options_.preloadPictures)
        PreloadAfterFrame(preload_, *renderer_, std::chrono::steady_clock::now() - start);
}

bool HeadlessApp::SaveScreenshot(const std::filesystem::path& path) {
    DrawNow();
    return renderer_->SavePng(path);
}

int HeadlessApp::Run() {
    // frames_ is not reset here, so frames stepped before Run count towards the limit.
    while (options_.frameLimit <= 0 || frames_ < options_.frameLimit) {
        if (!StepFrame())
            break;
    }
    if (options_.screenshot && !SaveScreenshot(*options_.screenshot))
        return 1;
    return 0;
}

Renderer& HeadlessApp::GetRenderer() {
    return *renderer_;
}

Fonts* HeadlessApp::GetFonts() {
    return fonts_.get();
}

}  // namespace eng
