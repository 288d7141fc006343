#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/Asset.h"

namespace eng::test {

inline void PutLe(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A silent 16-bit PCM WAV of `seconds` at `rate` Hz.
inline Bytes MakeWav(double seconds, int rate = 8000, int channels = 1) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataSize = frames * channels * 2;
    Bytes b;
    // The whole file at once: growing it by small appends trips GCC 12's stringop-overflow
    // check at -O3 on the vector's reallocating insert, a known false positive.
    b.reserve(44 + std::size_t{dataSize});
    PutTag(b, "RIFF");
    PutLe(b, 36 + dataSize, 4);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe(b, 16, 4);
    PutLe(b, 1, 2);  // PCM
    PutLe(b, channels, 2);
    PutLe(b, rate, 4);
    PutLe(b, rate * channels * 2, 4);
    PutLe(b, channels * 2, 2);
    PutLe(b, 16, 2);
    PutTag(b, "data");
    PutLe(b, dataSize, 4);
    b.resize(b.size() + dataSize, 0);
    return b;
}

inline std::shared_ptr<const AudioClipAsset> WavClip(double seconds,
                                                     std::string name = "Sound/beep.wav") {
    return std::make_shared<AudioClipAsset>(std::move(name), MakeWav(seconds), AudioFormat::Wav);
}

}  // namespace eng::test
