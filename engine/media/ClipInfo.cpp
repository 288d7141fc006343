/*
 * Works out a sound's channel count, sample rate and length from its container headers alone.
 * ReadClipInfo picks the WAV or the Ogg reader, and each steps through the bytes from one chunk or
 * page to the next. Both readers check that the bytes are there before they call the Le helpers,
 * which do no bounds checks. A sound whose length cannot be worked out ends in a ClipInfoError
 * that starts with `origin`.
 */
#include "engine/media/ClipInfo.h"

#include <cstring>

namespace eng {
namespace {

// Needs four bytes from `at`, which the caller must have checked. Each byte is widened to unsigned
// before its shift, since a top byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint64_t Le64(const Bytes& b, std::size_t at) {
    return std::uint64_t{Le32(b, at)} | (std::uint64_t{Le32(b, at + 4)} << 32);
}

// Gives false when fewer than `n` bytes remain, so it can probe a short or empty file.
bool Has(const Bytes& b, std::size_t at, const char* tag, std::size_t n) {
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

ClipInfo ReadWav(const Bytes& b, const std::string& origin) {
    if (!Has(b, 0, "RIFF", 4) || !Has(b, 8, "WAVE", 4))
        throw ClipInfoError(origin + ": not a WAV sound (bad RIFF/WAVE header)");
    ClipInfo info;
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        if (Has(b, at, "fmt ", 4)) {
            if (size < 16 || body + 16 > b.size())
                throw ClipInfoError(origin + ": WAV fmt chunk is too short");
            info.channels = Le16(b, body + 2);
            info.sampleRate = static_cast<int>(Le32(b, body + 4));
            byteRate = Le32(b, body + 8);
            haveFormat = true;
        } else if (Has(b, at, "data", 4)) {
            if (!haveFormat)
                throw ClipInfoError(origin + ": WAV data chunk before its fmt chunk");
            if (byteRate == 0 || info.channels == 0)
                throw ClipInfoError(origin + ": WAV fmt chunk with a zero rate or no channels");
            // Files written while streaming may claim more data than they hold.
            const std::size_t available = b.size() - body;
            const std::size_t dataSize = size > available ? available : size;
            // The length comes from the byte rate, not the sample rate: 352800 bytes at 176400
            // bytes a second give 2.0 seconds.
            info.lengthSeconds = static_cast<double>(dataSize) / byteRate;
            return info;
        }
        // RIFF chunks start on even offsets, so an odd size is followed by one padding byte: a
        // body at 20 with size 5 leads to 26.
        at = body + size + (size & 1u);
    }
    throw ClipInfoError(origin + ": WAV sound without a " +
                        std::string(haveFormat ? "data" : "fmt") + " chunk");
}

ClipInfo ReadOgg(const Bytes& b, const std::string& origin) {
    if (!Has(b, 0, "OggS", 4))
        throw ClipInfoError(origin + ": not an Ogg sound (bad signature)");
    ClipInfo info;
    std::uint32_t serial = 0;
    std::uint64_t lastGranule = 0;
    std::uint64_t preSkip = 0;
    bool first = true;
    std::size_t at = 0;
    while (at + 27 <= b.size() && Has(b, at, "OggS", 4)) {
        const std::size_t segments = b[at + 26];
        // A page cut off by the end of the file stops the walk, and the length then rests on the
        // complete pages before it.
        if (at + 27 + segments > b.size())
            break;
        // The body length is the sum of the segment table, one byte per segment.
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodySize += b[at + 27 + i];
        const std::size_t body = at + 27 + segments;
        if (body + bodySize > b.size())
            break;
        const std::uint32_t pageSerial = Le32(b, at + 14);
        // The first page fixes the stream to measure. Pages with another serial are still stepped
        // over, but their positions do not count.
        if (first) {
            serial = pageSerial;
            if (Has(b, body, "\x01vorbis", 7) && bodySize >= 16) {
                info.channels = b[body + 11];
                info.sampleRate = static_cast<int>(Le32(b, body + 12));
            } else if (Has(b, body, "OpusHead", 8) && bodySize >= 19) {
                info.channels = b[body + 9];
                preSkip = Le16(b, body + 10);
                // Opus granule positions always count 48 kHz samples.
                info.sampleRate = 48000;
            } else {
                throw ClipInfoError(origin + ": Ogg stream is neither Vorbis nor Opus");
            }
            first = false;
        }
        const std::uint64_t granule = Le64(b, at + 6);
        // A granule position of all ones means that no packet ends on this page, so the earlier
        // position is kept.
        if (pageSerial == serial && granule != ~std::uint64_t{0})
            lastGranule = granule;
        at = body + bodySize;
    }
    if (first)
        throw ClipInfoError(origin + ": Ogg sound without a complete first page");
    // Also catches rates too large for int, which the cast above turned negative, and keeps the
    // division below from dividing by zero.
    if (info.sampleRate <= 0)
        throw ClipInfoError(origin + ": Ogg sound with a zero sample rate");
    // Opus counts the samples dropped at the start in its positions: 96312 with a pre-skip of 312
    // leaves 96000, or 2.0 seconds. The comparison keeps the unsigned subtraction from wrapping.
    const std::uint64_t samples = lastGranule > preSkip ? lastGranule - preSkip : 0;
    info.lengthSeconds = static_cast<double>(samples) / info.sampleRate;
    return info;
}

}  // namespace

ClipInfo ReadClipInfo(const Bytes& bytes, AudioFormat format, const std::string& origin) {
    return format == AudioFormat::Wav ? ReadWav(bytes, origin) : ReadOgg(bytes, origin);
}

}  // namespace eng
