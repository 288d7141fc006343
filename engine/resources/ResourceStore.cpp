/*
 * Maps store paths to files on disk, decodes them and keeps the results in cache_. Load checks the
 * cache, then the root and the path, asks FindFile for the file, reads it and lets loaders_ decode
 * it. FindFile tries the overlay folder before the root, and FindFileIn tries each registered
 * extension within one folder. SetRoot, SetOverlay and Reset each clear the cache and advance
 * generation_ together, so nothing loaded from the earlier folders is served afterwards.
 */
#include "engine/resources/ResourceStore.h"

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

#include <system_error>
#include <utility>

namespace eng {

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2 and finds an empty part.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

ResourceStore::ResourceStore() : loaders_(DefaultLoaders()) {}

ResourceStore& ResourceStore::Main() {
    static ResourceStore store;
    return store;
}

void ResourceStore::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Assets cached from another folder are not the files of this one.
    cache_.clear();
    ++generation_;
}

// Assets already cached stay as the earlier loader made them; only later loads use the new one.
void ResourceStore::RegisterLoader(std::string extension, AssetLoader loader) {
    loaders_.Register(std::move(extension), std::move(loader));
}

void ResourceStore::SetOverlay(std::filesystem::path root, std::string prefix) {
    overlayRoot_ = std::move(root);
    overlayPrefix_ = std::move(prefix);
    cache_.clear();
    ++generation_;
}

std::optional<std::filesystem::path> ResourceStore::FindFile(std::string_view storePath) const {
    if (root_.empty() || !IsSafeRelativePath(storePath))
        return std::nullopt;
    // The prefix is compared as plain text, not by path parts. A file missing from the overlay
    // falls through to the root.
    if (!overlayRoot_.empty() && storePath.starts_with(overlayPrefix_)) {
        if (auto file = FindFileIn(overlayRoot_, storePath))
            return file;
    }
    return FindFileIn(root_, storePath);
}

std::optional<std::filesystem::path> ResourceStore::FindFileIn(const std::filesystem::path& root,
                                                               std::string_view storePath) const {
    for (const auto& extension : loaders_.Extensions()) {
        // The extension is appended, not substituted, so a dot in the store path survives: "a.b"
        // becomes "a.b.png".
        std::filesystem::path file = root / (std::string(storePath) + extension);
        std::error_code ec;
        // With the error code overload, a path that cannot be examined counts as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return std::nullopt;
}

std::shared_ptr<Asset> ResourceStore::Load(std::string_view storePath) {
    // Needs no path check, because only paths that passed it and loaded are ever inserted.
    if (auto cached = cache_.find(storePath); cached != cache_.end())
        return cached->second;
    if (root_.empty()) {
        Log::Error("ResourceStore: no asset folder set, cannot load " + std::string(storePath));
        return nullptr;
    }
    if (!IsSafeRelativePath(storePath)) {
        Log::Error("ResourceStore: rejected store path \"" + std::string(storePath) +
                   "\" (must be a relative path inside the asset folder)");
        return nullptr;
    }
    const auto file = FindFile(storePath);
    if (!file)
        return nullptr;
    try {
        AssetSource source{std::string(storePath), file->string(), ReadFileChunked(*file)};
        auto asset = loaders_.Decode(file->extension().string(), std::move(source));
        cache_.emplace(std::string(storePath), asset);
        return asset;
    } catch (const std::exception& e) {
        Log::Error(std::string("ResourceStore: ") + e.what());
        return nullptr;
    }
}

bool ResourceStore::IsCached(std::string_view storePath) const {
    return cache_.find(storePath) != cache_.end();
}

std::size_t ResourceStore::UnloadUnusedAssets() {
    std::size_t dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 means the cache is the sole owner. erase returns the next iterator, so the
        // loop advances by hand only when it keeps an entry.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void ResourceStore::Reset() {
    cache_.clear();
    loaders_ = DefaultLoaders();
    root_.clear();
    overlayRoot_.clear();
    overlayPrefix_.clear();
    // Advanced, not set back to zero, so a user of the old number still notices the change.
    ++generation_;
}

}  // namespace eng
