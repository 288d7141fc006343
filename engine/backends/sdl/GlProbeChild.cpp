#include <SDL.h>

#include <string>

#include "engine/backends/sdl/GlProbe.h"
#include "engine/backends/sdl/SdlWindowSetup.h"

#include <unistd.h>

namespace eng {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;
using GetString = const unsigned char* (*)(unsigned);

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e)
            c = ' ';
    }
    return text;
}

}  // namespace

void RunGlProbeAndExit(std::ostream& out, std::chrono::seconds timeLimit) {
    // A driver that hangs ends the probe, whoever waits for it.
    alarm(static_cast<unsigned>(timeLimit.count()));
    NameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        out << "gl-error no display: " << OneLine(SDL_GetError()) << "\n";
        out.flush();
        _exit(1);
    }
    // The context SDL's GL renderer asks for: no depth or stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window =
        SDL_CreateWindow("GL probe", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    const auto getString =
        context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    int status = 0;
    if (name && *name) {
        out << "gl-renderer " << OneLine(reinterpret_cast<const char*>(name)) << "\n";
    } else {
        out << "gl-error no OpenGL context: " << OneLine(SDL_GetError()) << "\n";
        status = 1;
    }
    out.flush();
    // The driver's own clean-up would only cost time; the display frees what the probe held.
    _exit(status);
}

}  // namespace eng
