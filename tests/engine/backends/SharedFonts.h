#pragma once

#include "engine/backends/sdl/Fonts.h"

namespace eng::test {

// One font system for a whole test program: fontconfig's scan is the slow part. Tests that
// change the language set it back.
inline Fonts& SharedFonts() {
    static Fonts fonts;
    return fonts;
}

}  // namespace eng::test
