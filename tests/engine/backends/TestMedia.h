/*
 * Builds inputs for drawing tests: picture assets, draw commands and plain colours. PictureAsset
 * writes an image as PNG into a ScratchDir, reads the bytes back with ReadBytes and returns them
 * in a shared texture, which Picture can then place in a command. The command builders start from
 * a default DrawCommand and set its type and the fields they need, leaving the rest at their
 * defaults.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/Png.h"
#include "engine/media/DrawList.h"
#include "engine/media/Image.h"
#include "engine/resources/Asset.h"

namespace eng::test {

// A fresh folder under the system temp folder, removed with its contents at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tc-media-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // ends in a null character.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path_ = ::mkdtemp(buffer.data());
    }
    ~ScratchDir() {
        // Destructors are noexcept by default, so a filesystem error thrown here would end the
        // process; with an error code a failed removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both remove the same folder, one of them while the other may still use it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path File(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture asset holding `image` encoded as PNG, as the resource store would load it.
inline std::shared_ptr<const TextureAsset> PictureAsset(const Image& image,
                                                        const std::string& name = "Icon/test") {
    ScratchDir dir;
    const auto file = dir.File("picture.png");
    WritePng(image, file);
    // The bytes are in memory before dir removes the file on return, so the asset does not depend
    // on the folder.
    return std::make_shared<TextureAsset>(name, ReadBytes(file), image.Width(), image.Height());
}

// The corners run round the edge from (x, y): RectQuad(10, 20, 30, 40) gives (10, 20), (40, 20),
// (40, 60), (10, 60).
inline Quad RectQuad(float x, float y, float w, float h) {
    return {ScreenPoint{x, y}, ScreenPoint{x + w, y}, ScreenPoint{x + w, y + h},
            ScreenPoint{x, y + h}};
}

inline DrawCommand Fill(float x, float y, float w, float h, Color color) {
    DrawCommand c;
    c.type = DrawCommand::Type::Fill;
    c.quad = RectQuad(x, y, w, h);
    c.color = color;
    return c;
}

inline DrawCommand Picture(std::shared_ptr<const TextureAsset> texture, Quad quad,
                           Color tint = Color::White()) {
    DrawCommand c;
    c.type = DrawCommand::Type::Image;
    c.texture = std::move(texture);
    c.quad = quad;
    c.color = tint;
    return c;
}

inline DrawCommand PushClip(float x, float y, float w, float h) {
    DrawCommand c;
    c.type = DrawCommand::Type::PushClip;
    c.clip = {x, y, w, h};
    return c;
}

inline DrawCommand PopClip() {
    DrawCommand c;
    c.type = DrawCommand::Type::PopClip;
    return c;
}

inline DrawCommand Label(std::string text, float x, float y, TextStyle style = {},
                         Color color = Color::White()) {
    DrawCommand c;
    c.type = DrawCommand::Type::Text;
    c.style = style;
    c.tx = x;
    c.ty = y;
    c.runs.push_back({std::move(text), Vec2{0.0f, 0.0f}, color, false});
    return c;
}

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

}  // namespace eng::test
