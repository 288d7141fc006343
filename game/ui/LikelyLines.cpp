/*
 * Works out the text draw commands for a panel's labels without showing the panel. TemplateCopy
 * supplies a private node tree, PanelScale the factor from design size to pixels, and
 * AppendFixedLines walks the tree and hands each label with text to AppendLines. The commands
 * carry only text, size and style, with no position set.
 */
#include "game/ui/LikelyLines.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/NodeTemplateAsset.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "game/resources/FilePath.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/ResourcePaths.h"
#include "game/ui/LabelText.h"

namespace game {

// Returns 0 without a world or UI root, and AppendLines then adds nothing.
float PanelScale() {
    // Not through the panel manager: its first lookup of the panel parent clears that parent.
    const eng::World* world = eng::World::Current();
    const eng::UIRoot* root = world ? eng::UIRoot::FindFirst(*world) : nullptr;
    return root ? root->Scale() : 0.0f;
}

std::unique_ptr<eng::Node> TemplateCopy(const std::string& name) {
    // Read from the shipped files only: bundles arrive later, when the screen is asked for.
    if (ResourceManager::isUseBundle)
        return nullptr;
    const std::string resource = name + "_uipkg";
    auto asset = eng::AssetCast<eng::NodeTemplateAsset>(eng::ResourceStore::Main().Load(
        ResourcePaths::GetStorePath(FilePath::GetAssetType(resource), resource)));
    return asset ? asset->Copy() : nullptr;
}

void AppendLines(const eng::Label& label, const std::string& text, float scale,
                 std::vector<eng::DrawCommand>& out) {
    // Written as negations so that a NaN is refused too; the font size is also a divisor below.
    if (!(scale > 0.0f) || !(label.FontSize() > 0.0f))
        return;
    // Size 22 at scale 0.75 is 16.5 and rounds to 17. The outline distance is scaled by the
    // rounded size, so 2 becomes about 1.55.
    const float pixels = std::max(1.0f, std::round(label.FontSize() * scale));
    std::string_view rest = text;
    while (!rest.empty()) {
        // Without a line break, find gives npos and the minimum takes the whole rest. "a\n\nb"
        // yields two commands, since the empty line adds none.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (end > 0) {
            eng::DrawCommand line;
            line.type = eng::DrawCommand::Type::Text;
            line.style.size = pixels;
            line.style.bold = label.Bold();
            line.style.outline = label.Outline();
            line.style.outlineDistance = label.OutlineDistance() * pixels / label.FontSize();
            eng::TextRun run;
            run.utf8 = std::string(rest.substr(0, end));
            line.runs.push_back(std::move(run));
            out.push_back(std::move(line));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

void AppendFixedLines(eng::Node* node, const eng::Node* skip, float scale,
                      std::vector<eng::DrawCommand>& out) {
    // Must run before the label is read: it sets the bold and outline values that are copied into
    // the command and translates the text. It changes the node, so pass a copy. `node` must not be
    // null.
    StyleLabel(node);
    if (const auto* label = node->GetComponent<eng::Label>(); label && !label->Text().empty())
        AppendLines(*label, label->Text(), scale, out);
    for (int i = 0; i < node->ChildCount(); ++i) {
        // Leaves out `skip` with its whole subtree; the starting node itself is not compared with
        // it.
        if (node->Child(i) != skip)
            AppendFixedLines(node->Child(i), skip, scale, out);
    }
}

}  // namespace game
