/*
 * Ties SDL_ttf's start and shutdown to an object; a failed start throws, so no destructor runs for
 * it.
 */
#include "engine/backends/sdl/SdlHandles.h"

#include <stdexcept>
#include <string>

namespace eng::sdl {

TtfLibrary::TtfLibrary() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() {
    TTF_Quit();
}

}  // namespace eng::sdl
