#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/media/Image.h"
#include "engine/resources/Asset.h"

namespace eng {

class ImageDecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes PNG (or any format SDL_image reads) bytes into RGBA; throws ImageDecodeError
// naming `origin` and the decoder's reason.
Image DecodeImage(const Bytes& bytes, const std::string& origin);

// The picture of a texture asset, decoded on first use and kept with the asset.
std::shared_ptr<const Image> DecodedPicture(const TextureAsset& texture);

// Writes `image` as a PNG file; false with an error log naming the file.
bool WritePng(const Image& image, const std::filesystem::path& path);
// Reads a PNG file; throws ImageDecodeError naming the file when it cannot.
Image ReadPng(const std::filesystem::path& path);

}  // namespace eng
