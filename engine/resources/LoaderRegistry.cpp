/*
 * Keeps a flat list of extension and loader pairs and picks the loader that decodes a source.
 * Register fills the list; Has, Extensions and Decode scan it from the front, so registration
 * order is search order. Decode lets failures out only as AssetLoadError when the loader throws a
 * standard exception, and never returns null.
 */
#include "engine/resources/LoaderRegistry.h"

#include <algorithm>
#include <utility>

namespace eng {

void LoaderRegistry::Register(std::string extension, AssetLoader loader) {
    // The size test comes first because front() on an empty string is undefined; it also turns
    // away a lone ".".
    if (extension.size() < 2 || extension.front() != '.') {
        throw std::invalid_argument("loader extension must look like \".png\": \"" + extension +
                                    "\"");
    }
    if (!loader)
        throw std::invalid_argument("loader for \"" + extension + "\" is empty");
    for (auto& entry : entries_) {
        // Replacing in place keeps the extension's position, so the search order does not change.
        if (entry.extension == extension) {
            entry.loader = std::move(loader);
            return;
        }
    }
    entries_.push_back({std::move(extension), std::move(loader)});
}

bool LoaderRegistry::Has(std::string_view extension) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.extension == extension; });
}

std::vector<std::string> LoaderRegistry::Extensions() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_)
        result.push_back(entry.extension);
    return result;
}

std::shared_ptr<Asset> LoaderRegistry::Decode(std::string_view extension,
                                              AssetSource source) const {
    for (const auto& entry : entries_) {
        if (entry.extension != extension)
            continue;
        // Copied before the source is moved into the loader, since the messages below still need
        // it.
        const std::string origin = source.origin;
        std::shared_ptr<Asset> asset;
        try {
            asset = entry.loader(std::move(source));
        } catch (const AssetLoadError&) {
            // Passed on unchanged so that the origin is not put in front of a message the loader
            // already worded.
            throw;
        } catch (const std::exception& e) {
            throw AssetLoadError(origin + ": " + e.what());
        }
        if (!asset)
            throw AssetLoadError(origin + ": the \"" + entry.extension + "\" loader gave nothing");
        return asset;
    }
    throw AssetLoadError(source.origin + ": no loader for \"" + std::string(extension) + "\"");
}

}  // namespace eng
