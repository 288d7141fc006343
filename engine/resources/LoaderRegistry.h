#pragma once

#include "engine/resources/Asset.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What a loader gets: where the bytes came from and the bytes themselves.
struct AssetSource {
    // The store path or bundle entry name (no extension), e.g. "ResTxt/HeroConfig_txtpkg".
    std::string name;
    // The file or "bundle!entry" the bytes were read from, for messages.
    std::string origin;
    Bytes bytes;
};

// A loader turns file bytes into an asset, or throws AssetLoadError naming what is wrong.
using AssetLoader = std::function<std::shared_ptr<Asset>(AssetSource source)>;

class AssetLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// File extensions (".png") with their loaders, tried in registration order when a resource is
// looked up without an extension.
class LoaderRegistry {
  public:
    // Replaces the loader of a known extension in its place, or appends a new one. The
    // extension starts with "." and has at least one more character (std::invalid_argument).
    void Register(std::string extension, AssetLoader loader);
    bool Has(std::string_view extension) const;
    // In search order.
    std::vector<std::string> Extensions() const;
    // Decodes with the loader of `extension`; throws AssetLoadError when there is none, when
    // the loader throws or when it returns nothing.
    std::shared_ptr<Asset> Decode(std::string_view extension, AssetSource source) const;

  private:
    struct Entry {
        std::string extension;
        AssetLoader loader;
    };
    std::vector<Entry> entries_;
};

// The registry every store starts with, in the fixed search order: ".node" (node templates),
// ".png" (pictures), ".ogg" and ".wav" (sounds), ".bytes" (raw bytes). Pictures and sounds are
// checked by their file signature and kept encoded; the media layer may register real decoders.
LoaderRegistry DefaultLoaders();

}  // namespace eng
