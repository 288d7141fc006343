#pragma once

#include "engine/core/Node.h"
#include "engine/resources/Asset.h"
#include "engine/resources/LoaderRegistry.h"

#include <memory>

namespace eng {

// A parsed node template (panel, effect, scene part). The template tree stays outside the
// world; users place copies of it.
class NodeTemplateAsset final : public Asset {
  public:
    NodeTemplateAsset(std::string sourcePath, std::unique_ptr<Node> root)
        : Asset(std::move(sourcePath)), root_(std::move(root)) {}
    AssetKind Kind() const override { return AssetKind::NodeTemplate; }

    const Node& Template() const { return *root_; }
    // A fresh deep copy of the template, owned by the caller.
    std::unique_ptr<Node> Copy() const { return root_->Clone(); }

  private:
    std::unique_ptr<Node> root_;
};

// The ".node" loader: parses the text with ParseNodeTemplate; a TemplateError becomes an
// AssetLoadError carrying its "file:line: node/path: detail" text.
std::shared_ptr<Asset> LoadNodeTemplate(AssetSource source);

}  // namespace eng
