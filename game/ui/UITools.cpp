/*
 * Helpers that fetch a texture by store path and switch a node's button on or off.
 */
#include "game/ui/UITools.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Button.h"

namespace game {

std::shared_ptr<eng::TextureAsset> UITools::GetSprite(const std::string& str) {
    if (str.empty())
        return nullptr;
    auto& store = eng::ResourceStore::Main();
    // The exact path wins; "a/b" is then tried as "a/b_[Paint]". An asset that is no texture
    // counts as missing.
    if (auto texture = eng::AssetCast<eng::TextureAsset>(store.Load(str)))
        return texture;
    if (auto texture = eng::AssetCast<eng::TextureAsset>(store.Load(str + "_[Paint]")))
        return texture;
    eng::Log::Error("not find sprite path=" + str);
    return nullptr;
}

void UITools::SetButtonEnable(eng::Node* obj, bool enabled) {
    // A null node or one without a button is ignored.
    if (auto* button = obj ? obj->GetComponent<eng::Button>() : nullptr)
        button->SetIsEnabled(enabled);
}

}  // namespace game
