/*
 * Finds the drawable form of a picture asset, building it on first need and dropping it some time
 * after its last asset has gone. PictureFor looks first by asset address, then by source path and
 * content hash, and calls Upload only when both lookups miss. Upload decodes the picture, notes
 * whether it is opaque or uniform, and leaves its pixels in a surface in memory or in a texture on
 * a window. The drawn-frame count is the clock: PictureFor stamps entries with it and
 * SweepPictures measures their age by it.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/backends/sdl/Png.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::int64_t kSweepEveryFrames = 120;
// A picture no asset holds keeps its texture this many frames (a minute at 30 frames a
// second), and such pictures together keep at most this many bytes.
constexpr std::int64_t kKeepUnusedFrames = 1800;
constexpr std::size_t kMaxUnusedBytes = 16u << 20;

std::size_t ContentHash(const Bytes& bytes) {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool IsOpaque(const Image& picture) {
    const std::vector<std::uint8_t>& rgba = picture.Bytes();
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        if (rgba[alpha] != 255)
            return false;
    }
    return true;
}

// Compares each byte with the same channel of the first pixel, so byte 6 is checked against byte
// 2. An empty picture is not uniform, so Upload reads pixel (0, 0) only where there is one.
bool IsUniform(const Image& picture) {
    const std::vector<std::uint8_t>& rgba = picture.Bytes();
    for (std::size_t i = 4; i < rgba.size(); ++i) {
        if (rgba[i] != rgba[i % 4])
            return false;
    }
    return !rgba.empty();
}

// RGBA bytes in place to `format`; false when the format needs another buffer.
bool ToFormatInPlace(std::vector<std::uint8_t>& rgba, Uint32 format) {
    if (format == SDL_PIXELFORMAT_RGBA32)
        return true;
    // The two layouts differ only in red and blue trading places, so no second buffer is needed.
    if (format == SDL_PIXELFORMAT_BGRA32) {
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
        return true;
    }
    return false;
}

}  // namespace

SdlRenderer::PictureTexture* SdlRenderer::PictureFor(
    const std::shared_ptr<const TextureAsset>& asset) {
    if (!asset)
        return nullptr;
    PictureTexture* entry = nullptr;
    // The address alone proves nothing, since a new asset may be allocated where a dead one was.
    // The entry counts only if its weak pointer still locks to this very asset.
    if (auto seen = picturesByAsset_.find(asset.get()); seen != picturesByAsset_.end()) {
        // Two live assets may hold the same picture; each has its own entry here.
        if (seen->second.asset.lock() == asset)
            entry = seen->second.picture;
        else
            picturesByAsset_.erase(seen);
    }
    if (!entry) {
        // Hashing the encoded bytes recognises a known picture without decoding it, and gives
        // changed content under the same path an entry of its own. It runs only when the address
        // lookup misses, not on each draw.
        const std::size_t hash = ContentHash(asset->EncodedBytes());
        std::string key = asset->SourcePath();
        key += '#';
        key += std::to_string(hash);
        std::unique_ptr<PictureTexture>& kept = pictures_[key];
        if (!kept) {
            kept = std::make_unique<PictureTexture>();
            kept->serial = nextSerial_++;
            Upload(*kept, *asset);
        }
        entry = kept.get();
        // Ties a kept entry whose former asset has gone to the new one, so that SweepPictures
        // stops counting it as unused.
        entry->asset = asset;
        picturesByAsset_[asset.get()] = SeenAsset{asset, entry};
    }
    entry->lastUsedFrame = stats_.framesDrawn;
    // A failed entry stays in the map, so a picture that cannot be decoded is not tried and logged
    // again each frame.
    return entry->failed ? nullptr : entry;
}

void SdlRenderer::Preload(const std::shared_ptr<const TextureAsset>& picture) {
    // In memory the pictures belong to a frame's size: until the first frame there is none.
    if (!window_ && !target_)
        return;
    if (PictureTexture* entry = PictureFor(picture))
        entry->preloaded = true;
}

void SdlRenderer::Upload(PictureTexture& entry, const TextureAsset& asset) {
    try {
        // Decoded here and dropped once uploaded: the texture is the only decoded copy.
        Image picture = DecodeImage(asset.EncodedBytes(), asset.SourcePath());
        entry.width = picture.Width();
        entry.height = picture.Height();
        entry.opaque = IsOpaque(picture);
        entry.uniform = IsUniform(picture);
        if (entry.uniform) {
            const Rgba8 p = picture.At(0, 0);
            entry.uniformColor = {p.r, p.g, p.b, p.a};
        }
        const Uint32 format = entry.opaque ? textureFormat_ : blendedFormat_;
        std::vector<std::uint8_t>& pixels = picture.Bytes();
        // Declared outside the branch because `upload` may point into it until the pixels have
        // been copied below.
        std::vector<std::uint8_t> converted;
        const void* upload = pixels.data();
        if (!ToFormatInPlace(pixels, format)) {
            converted.resize(pixels.size());
            SDL_ConvertPixels(entry.width, entry.height, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                              entry.width * 4, format, converted.data(), entry.width * 4);
            upload = converted.data();
        }
        entry.bytes = pixels.size();
        if (target_) {
            // In memory copies are made from the pixels themselves; no texture holds them too.
            entry.source.reset(
                SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, format));
            if (!entry.source) {
                Log::Error("Cannot draw picture " + asset.SourcePath() + ": " + SDL_GetError());
                entry.failed = true;
                return;
            }
            const auto* from = static_cast<const std::uint8_t*>(upload);
            // Copied row by row because the surface's pitch may be wider than the picture's own
            // row of width * 4 bytes.
            for (int row = 0; row < entry.height; ++row)
                std::memcpy(static_cast<std::uint8_t*>(entry.source->pixels) +
                                static_cast<std::size_t>(row) * entry.source->pitch,
                            from + static_cast<std::size_t>(row) * entry.width * 4,
                            static_cast<std::size_t>(entry.width) * 4);
            ++stats_.texturesCreated;
            return;
        }
        entry.texture.reset(SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STATIC,
                                              entry.width, entry.height));
        if (!entry.texture ||
            SDL_UpdateTexture(entry.texture.get(), nullptr, upload, entry.width * 4) != 0) {
            Log::Error("Cannot draw picture " + asset.SourcePath() + ": " + SDL_GetError());
            entry.texture.reset();
            entry.failed = true;
            return;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        ++stats_.texturesCreated;
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot draw picture ") + e.what());
        entry.failed = true;
    }
}

void SdlRenderer::SweepPictures() {
    if (stats_.framesDrawn % kSweepEveryFrames != 0)
        return;
    const std::int64_t now = stats_.framesDrawn;
    std::vector<std::pair<std::int64_t, std::string>> unused;
    std::size_t unusedBytes = 0;
    for (const auto& [key, entry] : pictures_) {
        if (entry->asset.expired() && !entry->preloaded) {
            unused.emplace_back(entry->lastUsedFrame, key);
            unusedBytes += entry->bytes;
        }
    }
    // Oldest first: those past their time, then more while the unused ones are too many bytes.
    std::sort(unused.begin(), unused.end());
    std::vector<std::string> dropped;
    for (const auto& [lastUsed, key] : unused) {
        // Once one picture is recent enough and the total fits, the later ones are at least as
        // recent and the total no longer changes, so the loop can stop. With recent pictures of 8,
        // 8 and 4 MiB, the total of 20 is over 16: the oldest goes, 12 remain and the loop ends.
        if (now - lastUsed <= kKeepUnusedFrames && unusedBytes <= kMaxUnusedBytes)
            break;
        unusedBytes -= pictures_.at(key)->bytes;
        dropped.push_back(key);
    }
    for (const std::string& key : dropped) {
        const PictureTexture* entry = pictures_.at(key).get();
        // The address map holds plain pointers to entries, so those must go before the entry is
        // destroyed. Several assets may point to the same one.
        std::erase_if(picturesByAsset_,
                      [&](const auto& seen) { return seen.second.picture == entry; });
        pictures_.erase(key);
    }
    // Forgets the addresses of dead assets even where their picture is kept; a reload finds it
    // again by path and content.
    std::erase_if(picturesByAsset_, [](const auto& seen) { return seen.second.asset.expired(); });
}

}  // namespace eng
