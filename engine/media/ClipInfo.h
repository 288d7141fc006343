#pragma once

#include <stdexcept>
#include <string>

#include "engine/resources/Asset.h"

namespace eng {

// What the header of a sound file says about its length.
struct ClipInfo {
    int sampleRate = 0;
    int channels = 0;
    double lengthSeconds = 0.0;
};

class ClipInfoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the length of a WAV (RIFF fmt/data chunks) or Ogg Vorbis/Opus (last granule
// position) sound without decoding it. Throws ClipInfoError naming `origin` and the fault.
ClipInfo ReadClipInfo(const Bytes& bytes, AudioFormat format, const std::string& origin);

}  // namespace eng
