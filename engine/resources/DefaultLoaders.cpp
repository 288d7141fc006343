/*
 * Turns the bytes of resource files into typed assets, with loaders registered under file
 * extensions. The loaders defined here check at most the leading bytes and keep the data encoded;
 * a mismatch throws AssetLoadError naming the origin.
 */
#include "engine/resources/LoaderRegistry.h"
#include "engine/resources/NodeTemplateAsset.h"

#include <cstring>
#include <utility>

namespace eng {
namespace {

// False when the data is too short. magic must hold no zero byte, since strlen measures it.
bool StartsWith(const Bytes& bytes, std::size_t offset, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

// The caller must have checked that offset + 3 lies inside bytes. The bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

std::shared_ptr<Asset> LoadBytes(AssetSource source) {
    return std::make_shared<BytesAsset>(std::move(source.origin), std::move(source.bytes));
}

// Checks the signature and reads the size from the IHDR chunk, which must come first.
std::shared_ptr<Asset> LoadPng(AssetSource source) {
    const Bytes& b = source.bytes;
    if (!StartsWith(b, 0, "\x89PNG\r\n\x1a\n"))
        throw AssetLoadError(source.origin + ": not a PNG picture (bad signature)");
    // 8 signature bytes, 4 of chunk length and 4 of chunk type, then width at 16 and height at 20,
    // make 24.
    if (b.size() < 24 || !StartsWith(b, 12, "IHDR"))
        throw AssetLoadError(source.origin + ": PNG picture without an IHDR header");
    const std::uint32_t width = BigEndian32(b, 16);
    const std::uint32_t height = BigEndian32(b, 20);
    // The size is kept as int, so anything above the 32-bit maximum is refused before the casts
    // below.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        throw AssetLoadError(source.origin + ": PNG picture with an invalid size");
    return std::make_shared<TextureAsset>(std::move(source.origin), std::move(source.bytes),
                                          static_cast<int>(width), static_cast<int>(height));
}

std::shared_ptr<Asset> LoadOgg(AssetSource source) {
    if (!StartsWith(source.bytes, 0, "OggS"))
        throw AssetLoadError(source.origin + ": not an Ogg sound (bad signature)");
    return std::make_shared<AudioClipAsset>(std::move(source.origin), std::move(source.bytes),
                                            AudioFormat::Ogg);
}

std::shared_ptr<Asset> LoadWav(AssetSource source) {
    // Bytes 4 to 7 hold the RIFF size, which is not checked.
    if (!StartsWith(source.bytes, 0, "RIFF") || !StartsWith(source.bytes, 8, "WAVE"))
        throw AssetLoadError(source.origin + ": not a WAV sound (bad RIFF/WAVE header)");
    return std::make_shared<AudioClipAsset>(std::move(source.origin), std::move(source.bytes),
                                            AudioFormat::Wav);
}

}  // namespace

LoaderRegistry DefaultLoaders() {
    LoaderRegistry registry;
    registry.Register(".node", LoadNodeTemplate);
    registry.Register(".png", LoadPng);
    registry.Register(".ogg", LoadOgg);
    registry.Register(".wav", LoadWav);
    registry.Register(".bytes", LoadBytes);
    return registry;
}

}  // namespace eng
