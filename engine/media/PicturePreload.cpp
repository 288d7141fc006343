/*
 * Lists a store's PNG files once, then decodes them in small steps and hands each to the renderer.
 * PreloadAfterFrame creates the list when the main store has a root and afterwards calls Step
 * after short frames. The list holds a reference to its store, which must outlive it.
 */
#include "engine/media/PicturePreload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/Renderer.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/ResourceStore.h"

namespace eng {
namespace {

constexpr const char* kPictureExtension = ".png";

}  // namespace

PicturePreload::PicturePreload(const ResourceStore& store) : store_(store) {
    const std::filesystem::path& root = store.Root();
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec))
        return;
    // A failed increment ends the walk and keeps the paths found so far. An error from
    // is_regular_file skips one entry only, because the next increment sets ec anew.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != kPictureExtension)
            continue;
        // Store paths are relative and have no extension: "ui/icon.png" below the root becomes
        // "ui/icon".
        std::filesystem::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        std::string storePath = relative.generic_string();
        if (IsSafeRelativePath(storePath))
            paths_.push_back(std::move(storePath));
    }
    // The same order on every machine, whatever order the folder lists in.
    std::sort(paths_.begin(), paths_.end());
}

std::size_t PicturePreload::Step(Renderer& renderer, std::chrono::microseconds budget) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t made = 0;
    while (!Done()) {
        // The index moves on before any work, so a picture that is missing or fails to decode is
        // not tried again.
        const std::string& storePath = paths_[next_++];
        const auto file = store_.FindFile(storePath);
        // The lookup goes by a path without extension, so the file found need not be the PNG that
        // was listed.
        if (file && file->extension() == kPictureExtension) {
            try {
                // Read past the store's cache: the renderer keeps the pixels, nothing else
                // needs the file's bytes until a screen loads the picture itself.
                AssetSource source{storePath, file->string(), ReadFileChunked(*file)};
                auto picture = AssetCast<TextureAsset>(
                    store_.Loaders().Decode(kPictureExtension, std::move(source)));
                if (picture) {
                    renderer.Preload(picture);
                    ++made;
                }
            } catch (const std::exception& e) {
                Log::Warning(std::string("Picture not preloaded: ") + e.what());
            }
        }
        // Tested after each picture, not before: every call makes progress, but one slow picture
        // can overrun the budget.
        if (std::chrono::steady_clock::now() - start >= budget)
            break;
    }
    return made;
}

void PreloadAfterFrame(std::unique_ptr<PicturePreload>& preload, Renderer& renderer,
                       std::chrono::steady_clock::duration drawing) {
    if (!preload) {
        if (ResourceStore::Main().Root().empty())
            return;
        preload = std::make_unique<PicturePreload>(ResourceStore::Main());
    }
    // The frame that builds the list goes on to preload from it as well, if it was short enough.
    if (!preload->Done() && drawing < kPreloadAfterFramesUnder)
        preload->Step(renderer, kPreloadPerFrame);
}

}  // namespace eng
