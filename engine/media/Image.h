#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A picture in memory: rows top to bottom, RGBA bytes, no padding between rows.
class Image {
  public:
    Image() = default;
    // A picture of the given size filled with `fill`; sizes below 0 count as 0.
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Out-of-range reads give a transparent black pixel.
    Rgba8 At(int x, int y) const;
    // Out-of-range writes are ignored.
    void Set(int x, int y, Rgba8 pixel);

    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace eng
