#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/DrawList.h"

namespace eng {

// Where a sprite name points: part of a texture, its size in pixels (= design units at pixel
// perfect size) and, for sliced drawing, the borders that keep their size.
struct SpriteFrame {
    std::shared_ptr<const TextureAsset> texture;
    UvRect uv;
    float width = 0.0f;
    float height = 0.0f;
    float borderLeft = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;
    float borderBottom = 0.0f;
};

// Resolves sprite names; the game or the media layer provides one (an atlas, a folder of
// icons). Main thread only.
class SpriteSource {
  public:
    virtual ~SpriteSource() = default;
    // The frame of `name`, or null when the name is unknown. The pointer stays valid until the
    // source changes.
    virtual const SpriteFrame* Find(std::string_view name) = 0;
};

// A fixed table of frames by name.
class MapSpriteSource : public SpriteSource {
  public:
    void Add(std::string name, SpriteFrame frame) { frames_[std::move(name)] = std::move(frame); }
    const SpriteFrame* Find(std::string_view name) override;

  private:
    std::map<std::string, SpriteFrame, std::less<>> frames_;
};

}  // namespace eng
