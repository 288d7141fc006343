#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/resources/AssetType.h"

namespace eng {
class Node;
}

namespace game {

// Scene-node and path helpers shared by several parts of the game.
class GlobalFunction {
  public:
    // Destroys every child of `go`, last child first; nothing for no node.
    static void ClearChild(eng::Node* go);
    // Puts `Obj` and all its descendants on the layer numbered `LayerName`.
    static void SetLayerRecurrence(eng::Node* Obj, int LayerName);
    // Puts `Obj` and all its descendants on the layer of `ParentTrans`; nothing when either is
    // missing.
    static void SetLayerRecurrence(eng::Node* Obj, const eng::Node* ParentTrans);
    // Depth-first search by name: `trans` itself, else each child in order, a child being
    // compared before its own subtree is searched.
    static eng::Node* FindChild(eng::Node* trans, std::string_view name);
    // The distance between (a.x, a.z) and (b.x, b.z) on the ground plane (not its square).
    static float XZSqrMagnitude(eng::Vec3 a, eng::Vec3 b);

    static std::string GetResourcePath(EAssetType eType);
    static std::string GetAssetDocumentPath(EAssetType eType);
    static std::string GetResourceSuffix(EAssetType eType);
};

}  // namespace game
