/*
 * Parses a source's bytes as node template text and wraps the resulting tree in an asset,
 * reporting parse errors as AssetLoadError.
 */
#include "engine/resources/NodeTemplateAsset.h"

#include "engine/core/NodeTemplate.h"

#include <string_view>

namespace eng {

std::shared_ptr<Asset> LoadNodeTemplate(AssetSource source) {
    // The view borrows source.bytes, which must stay untouched until parsing ends.
    const std::string_view text(reinterpret_cast<const char*>(source.bytes.data()),
                                source.bytes.size());
    try {
        auto root = ParseNodeTemplate(text, source.origin);
        return std::make_shared<NodeTemplateAsset>(std::move(source.origin), std::move(root));
    } catch (const TemplateError& e) {
        throw AssetLoadError(e.what());
    }
}

}  // namespace eng
