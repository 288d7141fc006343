// The real window under a virtual X server: SDL events pushed through the front end arrive at
// the game's hooks as wheel turns, right clicks, keys and controller keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/backends/sdl/GlProbe.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A virtual server has no window manager to give the window focus, and SDL drops
        // controller input for unfocused windows.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }

    // Runs the window for `frames` fixed frames; the step of frame n (from 1) runs after
    // that frame, and what it pushes arrives in the next.
    void Run(int frames, std::map<int, std::function<void()>> steps, SdlAppOptions options = {}) {
        options.fixedFrameSeconds = 0.02;
        options.frameLimit = frames;
        app = std::make_unique<SdlApp>(options);
        FrontEndHooks hooks;
        hooks.onKey = [this](const KeyEvent& e) { keys.push_back(e.key + (e.down ? "+" : "-")); };
        hooks.onWheel = [this](const WheelEvent& e) { wheels.push_back(e); };
        hooks.onSecondaryClick = [this](const PointerEvent& e) { rightClicks.push_back(e); };
        hooks.onPointer = [this](const PointerEvent& e) {
            if (e.type == PointerEvent::Type::Down)
                ++leftDowns;
        };
        int frame = 0;
        hooks.afterStep = [&frame, &steps] {
            if (auto step = steps.find(++frame); step != steps.end())
                step->second();
        };
        app->SetHooks(hooks);
        app->Run();
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        return e;
    }

    static SDL_Event Button(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    std::unique_ptr<SdlApp> app;
    std::vector<std::string> keys;
    std::vector<WheelEvent> wheels;
    std::vector<PointerEvent> rightClicks;
    int leftDowns = 0;
};

TEST_F(SdlWindowTest, WheelRightButtonAndKeysReachTheirHooks) {
    Run(6, {{1,
             [] {
                 SDL_Event wheel{};
                 wheel.type = SDL_MOUSEWHEEL;
                 wheel.wheel.y = -2;
                 wheel.wheel.preciseY = -2.0f;
                 wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                 wheel.wheel.mouseX = 40;
                 wheel.wheel.mouseY = 60;
                 Push(wheel);
                 SDL_Event flipped = wheel;
                 flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
                 Push(flipped);
             }},
            {2,
             [] {
                 Push(Button(SDL_BUTTON_RIGHT, true, 30, 50));
                 Push(Button(SDL_BUTTON_RIGHT, false, 30, 50));
                 Push(Button(SDL_BUTTON_MIDDLE, true, 30, 50));
             }},
            {3, [] {
                 for (SDL_Keycode key : {SDLK_UP, SDLK_RETURN, SDLK_BACKSPACE, SDLK_3})
                     Push(Key(key, true));
                 Push(Key(SDLK_UP, false));
             }}});
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_FLOAT_EQ(wheels[0].dy, -2.0f);
    EXPECT_FLOAT_EQ(wheels[1].dy, 2.0f) << "a flipped wheel turns the other way";
    EXPECT_GT(wheels[0].x, 0.0f);
    EXPECT_GT(wheels[0].y, wheels[0].x);
    ASSERT_EQ(rightClicks.size(), 1u) << "one click, on release";
    EXPECT_GT(rightClicks[0].y, rightClicks[0].x);
    EXPECT_EQ(leftDowns, 0) << "other buttons are no taps";
    EXPECT_EQ(keys, (std::vector<std::string>{"Up+", "Return+", "Backspace+", "3+", "Up-"}));
}

TEST_F(SdlWindowTest, AVirtualControllerPlugsInPlaysAsKeysAndUnplugs) {
    int device = -1;
    SDL_Joystick* stick = nullptr;
    int countWhilePlugged = -1;
    Run(9, {{1,
             [&] {
                 device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
                 ASSERT_GE(device, 0) << SDL_GetError();
                 char guid[64];
                 SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
                 const std::string mapping =
                     std::string(guid) +
                     ",Test Pad,a:b0,b:b1,start:b6,dpup:b11,dpdown:b12,dpleft:b13,"
                     "dpright:b14,leftx:a0,lefty:a1,";
                 ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
                 stick = SDL_JoystickOpen(device);
                 ASSERT_NE(stick, nullptr) << SDL_GetError();
             }},
            {3, [&] { SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED); }},
            {4,
             [&] {
                 SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
                 SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);
                 SDL_JoystickSetVirtualButton(stick, 6, SDL_PRESSED);
                 SDL_JoystickSetVirtualButton(stick, 13, SDL_PRESSED);
             }},
            {5,
             [&] {
                 // The stick counts once past the push and again only after letting go.
                 SDL_JoystickSetVirtualAxis(stick, 1, 30000);
             }},
            {6, [&] { SDL_JoystickSetVirtualAxis(stick, 1, 12000); }},
            {7, [&] {
                 SDL_JoystickSetVirtualAxis(stick, 1, 0);
                 countWhilePlugged = app->ControllerCount();
                 SDL_JoystickClose(stick);
                 SDL_JoystickDetachVirtual(device);
             }}});
    EXPECT_EQ(countWhilePlugged, 1);
    EXPECT_EQ(app->ControllerCount(), 0);
    // Unplugging lets go of the buttons still held: no key stays down.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Return+", "Return-", "Backspace+", "Escape+", "Left+",
                                        "Down+", "Down-", "Backspace-", "Escape-", "Left-"}));
}

TEST_F(SdlWindowTest, TheWindowOpensWhereItWasLeftAndReportsWhereItIs) {
    SdlAppOptions options;
    options.placement = WindowPlacement{120, 80, 360, 640, false};
    Run(3, {}, options);
    const WindowPlacement placement = app->Placement();
    EXPECT_EQ(placement.width, 360);
    EXPECT_EQ(placement.height, 640);
    EXPECT_EQ(placement.x, 120);
    EXPECT_EQ(placement.y, 80);
    EXPECT_FALSE(placement.fullscreen);
    app->SetFullscreen(true);
    EXPECT_TRUE(app->Placement().fullscreen);
    EXPECT_EQ(app->Placement().width, 360) << "the size to come back to";
}

// The probe's child is played by a shell script that answers only once the window has stepped
// its first frame (it waits for a file the test makes then), so the order is the same under load.
struct ProbeCase {
    const char* name;
    // Printed once the first frame has stepped; none: the script hangs.
    const char* answer;
    std::chrono::milliseconds wait;
    std::string remembered;
    bool chosenAtOnce;
    const char* reasonPart;
    // What the game is told to keep for the next launch; empty for nothing.
    std::string kept;
};

class SdlWindowProbeTest : public SdlWindowTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(SdlWindowProbeTest, TheRendererIsChosenFromTheProbeBeforeTheFirstFrameIsDrawn) {
    const ProbeCase& c = GetParam();
    const std::string go = ::testing::TempDir() + "glprobe-go-" + c.name;
    std::remove(go.c_str());
    const std::string script =
        c.answer ? "while [ ! -e '" + go + "' ]; do sleep 0.01; done; echo '" + c.answer + "'"
                 : std::string("sleep 30");
    SdlAppOptions options;
    options.glProbe = GlProbe::Start({"/bin/sh", "-c", script}, std::chrono::seconds(5));
    options.glProbeWait = c.wait;
    options.rememberedGlRenderer = c.remembered;
    std::string kept;
    options.rememberGlRenderer = [&kept](const std::string& name) { kept = name; };
    bool chosenAtFirstStep = false;
    // 60 frames at the window's 60 a second: long past the probe's answer or wait.
    Run(60,
        {{1,
          [&] {
              chosenAtFirstStep = app->RendererChoice().has_value();
              std::ofstream{go};
          }}},
        options);
    std::remove(go.c_str());
    EXPECT_EQ(chosenAtFirstStep, c.chosenAtOnce);
    ASSERT_TRUE(app->RendererChoice());
    EXPECT_EQ(app->RendererChoice()->renderer, WindowRenderer::Software);
    EXPECT_NE(app->RendererChoice()->reason.find(c.reasonPart), std::string::npos)
        << app->RendererChoice()->reason;
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlWindowProbeTest,
    ::testing::Values(
        ProbeCase{"answerAwaited", "gl-renderer llvmpipe (LLVM 15.0.6)",
                  std::chrono::milliseconds(3000), "", false, "llvmpipe", "llvmpipe (LLVM 15.0.6)"},
        ProbeCase{"hangPastTheWait", nullptr, std::chrono::milliseconds(500), "", false,
                  "did not answer in time", ""},
        // The last launch's answer decides at once; the same answer now is not kept again.
        ProbeCase{"rememberedSame", "gl-renderer softpipe", std::chrono::milliseconds(3000),
                  "softpipe", true, "last launch", ""},
        ProbeCase{"rememberedChanged", "gl-renderer llvmpipe", std::chrono::milliseconds(3000),
                  "softpipe", true, "last launch", "llvmpipe"}),
    [](const ::testing::TestParamInfo<ProbeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace eng
