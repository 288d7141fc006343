#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/SpriteSource.h"

namespace eng {
class ResourceStore;
}

namespace game {

// Sprite names resolve to the pictures "ResSprite/NAME" of a resource store. A sidecar file
// NAME.slice beside the picture holds "left right top bottom", the borders a sliced sprite
// keeps at their size. Lookups are remembered, misses too, so a frame never reads a file twice;
// they are forgotten when the store's files change (another root or overlay).
class FolderSpriteSource : public eng::SpriteSource {
  public:
    explicit FolderSpriteSource(eng::ResourceStore& store);
    const eng::SpriteFrame* Find(std::string_view name) override;

  private:
    const eng::SpriteFrame* Resolve(const std::string& name);

    eng::ResourceStore& store_;
    std::uint64_t generation_;
    // A null-texture entry marks a name already found missing.
    std::map<std::string, eng::SpriteFrame, std::less<>> frames_;
};

// Checks a sprite name before it becomes part of a path: letters, digits, '_' and '-' only.
bool IsValidSpriteName(std::string_view name);

}  // namespace game
