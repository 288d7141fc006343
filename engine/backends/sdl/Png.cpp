/*
 * Converts between encoded pictures and the engine's RGBA Image by way of SDL surfaces. Reading a
 * file and decoding an asset both go through DecodeImage, which reports failure by throwing
 * ImageDecodeError, while WritePng logs and returns false.
 */
#include "engine/backends/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/backends/sdl/SdlHandles.h"
#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

namespace eng {
namespace {

Image FromSurface(SDL_Surface* source, const std::string& origin) {
    sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        throw ImageDecodeError(origin + ": cannot convert picture: " + SDL_GetError());
    Image image(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because a surface may pad its rows, while the Image is packed: at width 3,
    // row 2 starts at byte 24 of the Image but at 2 * pitch in the surface.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Bytes().data() + y * rowBytes, src + y * rgba->pitch, rowBytes);
    return image;
}

}  // namespace

Image DecodeImage(const Bytes& bytes, const std::string& origin) {
    // SDL refuses a zero size, so empty input ends in the throw below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        throw ImageDecodeError(origin + ": " + SDL_GetError());
    // The 1 has SDL_image close `rw` itself, also when decoding fails.
    sdl::SurfacePtr surface(IMG_Load_RW(rw, 1));
    if (!surface)
        throw ImageDecodeError(origin + ": cannot decode picture: " + IMG_GetError());
    return FromSurface(surface.get(), origin);
}

std::shared_ptr<const Image> DecodedPicture(const TextureAsset& texture) {
    return texture.DecodeOnce<Image>([](const Bytes& bytes, const std::string& origin) {
        return std::make_shared<const Image>(DecodeImage(bytes, origin));
    });
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty()) {
        Log::Error("Cannot write " + path.string() + ": the picture is empty");
        return false;
    }
    // SDL only reads through the pointer here; the surface does not outlive this call.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.Bytes().data()), image.Width(), image.Height(), 32,
        image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        Log::Error("Cannot write " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Image ReadPng(const std::filesystem::path& path) {
    Bytes bytes;
    try {
        bytes = ReadFileChunked(path);
    } catch (const std::exception& e) {
        // A failed read is rethrown as a decoding error, so callers have one type to catch for
        // both.
        throw ImageDecodeError(e.what());
    }
    return DecodeImage(bytes, path.string());
}

}  // namespace eng
