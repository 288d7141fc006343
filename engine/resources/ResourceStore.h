#pragma once

#include "engine/resources/Asset.h"
#include "engine/resources/LoaderRegistry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The built-in resource store: a folder of files addressed by store path without extension
// ("ResTxt/HeroConfig_txtpkg"). The file behind a path is the first that exists when the
// registered extensions are tried in order. Loaded assets are cached by store path until
// UnloadUnusedAssets finds that nobody else holds them. Frame thread only.
class ResourceStore {
  public:
    ResourceStore();

    // The store the engine and the game share.
    static ResourceStore& Main();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    // Store paths that start with `prefix` are looked for in `root` first (content updates
    // install newer files there); an empty root turns the overlay off.
    void SetOverlay(std::filesystem::path root, std::string prefix);

    // Lets a later layer (the media back end) replace or add loaders.
    void RegisterLoader(std::string extension, AssetLoader loader);
    const LoaderRegistry& Loaders() const { return loaders_; }

    // The cached or freshly loaded asset, or null when no file exists for the path. A file
    // that fails to load, a path that leaves the root and a store without a root log an error
    // and give null; nothing is cached then, so a later call tries again.
    std::shared_ptr<Asset> Load(std::string_view storePath);
    // The file a Load would read, without reading it.
    std::optional<std::filesystem::path> FindFile(std::string_view storePath) const;

    bool IsCached(std::string_view storePath) const;
    std::size_t CachedCount() const { return cache_.size(); }
    // Drops every cached asset that only the store holds; gives how many were dropped.
    std::size_t UnloadUnusedAssets();

    // Empty cache, default loaders, no root.
    void Reset();
    // Changes whenever the files behind store paths may have changed (root, overlay, reset), so
    // caches built on the store know to start again.
    std::uint64_t Generation() const { return generation_; }

  private:
    std::optional<std::filesystem::path> FindFileIn(const std::filesystem::path& root,
                                                    std::string_view storePath) const;

    std::filesystem::path root_;
    std::filesystem::path overlayRoot_;
    std::string overlayPrefix_;
    LoaderRegistry loaders_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
    std::uint64_t generation_ = 0;
};

// True for a relative path of plain names: not empty, no "." or ".." part, no empty part, no
// backslash or NUL. Store paths and bundle names must pass this before they touch the disk.
bool IsSafeRelativePath(std::string_view path);

}  // namespace eng
