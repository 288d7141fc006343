#pragma once

#include <memory>

#include "engine/media/Renderer.h"

namespace eng {

class Fonts;

// A renderer that draws into memory with SDL's software rasteriser: no display, no video
// driver. Text needs `fonts` (it must outlive the renderer); without them text is skipped.
std::unique_ptr<Renderer> CreateSoftwareRenderer(Fonts* fonts);

}  // namespace eng
