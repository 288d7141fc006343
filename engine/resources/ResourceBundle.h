#pragma once

#include "engine/resources/Asset.h"
#include "engine/resources/LoaderRegistry.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The extension of a bundle that carries a scene.
inline constexpr std::string_view kSceneBundleExtension = ".sceneBundle";

class BundleFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One named file inside a bundle; the name carries the file's extension ("MainUI_uipkg.node").
struct BundleEntry {
    std::string name;
    Bytes data;
};

// A resource bundle: named files packed in one file (layout in engine/resources/README.md).
// Assets are taken from it by name without extension and decoded by the loaders of the store.
class ResourceBundle {
  public:
    // Throws BundleFormatError naming `sourceName` and the first fault found.
    static std::shared_ptr<ResourceBundle> Parse(const Bytes& bytes, std::string sourceName);
    // Throws BundleFormatError for an empty, duplicate or over-long name.
    static Bytes Write(const std::vector<BundleEntry>& entries);
    static bool LooksLikeBundle(const Bytes& bytes);

    const std::string& SourceName() const { return sourceName_; }
    // Entry names with extensions, in file order; empty once unloaded.
    std::vector<std::string> EntryNames() const;

    // The asset named `assetName` (no extension, extensions tried in the loaders' order; an
    // exact entry name also matches), decoded once and kept. Null when there is no such entry
    // or the bundle is unloaded; a decoding failure logs an error naming the entry.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName);
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName, const LoaderRegistry& loaders);

    // Frees the packed data; with `unloadAllLoadedObjects` the bundle also drops the assets
    // it decoded (holders elsewhere keep theirs).
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

  private:
    explicit ResourceBundle(std::string sourceName) : sourceName_(std::move(sourceName)) {}

    std::string sourceName_;
    std::vector<BundleEntry> entries_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded_;
    bool unloaded_ = false;
};

}  // namespace eng
