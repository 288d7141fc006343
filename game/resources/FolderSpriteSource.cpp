/*
 * Serves sprite frames by name from a cache in front of the resource store. Find first drops the
 * cache if the store's generation has moved, then answers from frames_ or lets Resolve load the
 * texture and ReadSlice add the borders. Frames are handed out as pointers into the map: adding
 * names leaves them valid, but a generation change destroys them, so callers should look a name up
 * again and not keep the pointer.
 */
#include "game/resources/FolderSpriteSource.h"

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace game {
namespace {

constexpr std::string_view kSpriteFolder = "ResSprite/";

// Reads the four borders; a missing file means a simple sprite, a broken one is reported.
void ReadSlice(const std::filesystem::path& picture, std::string_view name,
               eng::SpriteFrame& frame) {
    // The sidecar shares the picture's path except for the extension: hero.png leads to
    // hero.slice.
    std::filesystem::path slicePath = picture;
    slicePath.replace_extension(".slice");
    std::ifstream in(slicePath);
    if (!in)
        return;
    // Values are parsed into a local array and copied to the frame only after both checks, so a
    // bad file never leaves half-set borders. Only the first line counts, and text after the
    // fourth number is ignored.
    std::array<float, 4> borders{};
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    for (float& border : borders) {
        if (!(fields >> border) || border < 0) {
            eng::Log::Error(
                "Sprite \"" + std::string(name) + "\": " + slicePath.filename().string() +
                " needs four borders (left right top bottom) of 0 or more: \"" + line + "\"");
            return;
        }
    }
    // Opposite borders may meet but not overlap: on a picture 64 wide, 32 and 32 pass, while 40
    // and 30 make 70 and are refused.
    if (borders[0] + borders[1] > frame.width || borders[2] + borders[3] > frame.height) {
        eng::Log::Error("Sprite \"" + std::string(name) + "\": borders \"" + line +
                        "\" are wider than the picture");
        return;
    }
    frame.borderLeft = borders[0];
    frame.borderRight = borders[1];
    frame.borderTop = borders[2];
    frame.borderBottom = borders[3];
}

}  // namespace

bool IsValidSpriteName(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name) {
        // With '/' and '.' refused, a name cannot point outside the sprite folder. The cast
        // matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    }
    return true;
}

FolderSpriteSource::FolderSpriteSource(eng::ResourceStore& store)
    : store_(store), generation_(store.Generation()) {}

const eng::SpriteFrame* FolderSpriteSource::Find(std::string_view name) {
    // This must precede the lookup, or a frame from the former files, or a remembered miss, would
    // be returned.
    if (store_.Generation() != generation_) {
        frames_.clear();
        generation_ = store_.Generation();
    }
    auto found = frames_.find(name);
    const eng::SpriteFrame* frame =
        found != frames_.end() ? &found->second : Resolve(std::string(name));
    return frame && frame->texture ? frame : nullptr;
}

const eng::SpriteFrame* FolderSpriteSource::Resolve(const std::string& name) {
    // Inserting the empty entry before any check makes each early return below a remembered miss,
    // invalid names included.
    eng::SpriteFrame& frame = frames_[name];
    if (!IsValidSpriteName(name))
        return &frame;
    const std::string storePath = std::string(kSpriteFolder) + name;
    // An asset that is not a texture casts to null and is treated as a miss.
    auto texture = std::dynamic_pointer_cast<const eng::TextureAsset>(store_.Load(storePath));
    if (!texture)
        return &frame;
    frame.texture = texture;
    frame.uv = eng::UvRect{};
    // ReadSlice compares the borders with these sizes, so they must be set before it runs.
    frame.width = static_cast<float>(texture->Width());
    frame.height = static_cast<float>(texture->Height());
    if (auto file = store_.FindFile(storePath))
        ReadSlice(*file, name, frame);
    return &frame;
}

}  // namespace game
