/*
 * Stateless helpers for scene nodes, ground distances and resource paths. The node helpers accept
 * null and then do nothing or return null, while the path functions forward to ResourcePaths.
 */
#include "game/app/GlobalFunction.h"

#include <cmath>

#include "engine/core/Node.h"
#include "game/resources/ResourcePaths.h"

namespace game {

void GlobalFunction::ClearChild(eng::Node* go) {
    if (!go)
        return;
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    for (int i = go->ChildCount() - 1; i >= 0; --i)
        eng::Destroy(go->Child(i));
}

void GlobalFunction::SetLayerRecurrence(eng::Node* Obj, int LayerName) {
    if (!Obj)
        return;
    Obj->SetLayer(LayerName);
    for (int i = 0; i < Obj->ChildCount(); ++i)
        SetLayerRecurrence(Obj->Child(i), LayerName);
}

void GlobalFunction::SetLayerRecurrence(eng::Node* Obj, const eng::Node* ParentTrans) {
    if (!Obj || !ParentTrans)
        return;
    // The layer is read once before the walk, so it stays the same even if ParentTrans lies inside
    // the subtree being changed.
    SetLayerRecurrence(Obj, ParentTrans->Layer());
}

eng::Node* GlobalFunction::FindChild(eng::Node* trans, std::string_view name) {
    return trans ? trans->FindInSubtree(name) : nullptr;
}

float GlobalFunction::XZSqrMagnitude(eng::Vec3 a, eng::Vec3 b) {
    // Height is ignored: (0, 5, 0) and (3, 9, 4) give squares 9 and 16, so the distance is 5.
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string GlobalFunction::GetResourcePath(EAssetType eType) {
    return ResourcePaths::GetResourcePath(eType);
}

std::string GlobalFunction::GetAssetDocumentPath(EAssetType eType) {
    return ResourcePaths::GetAssetDocumentPath(eType);
}

std::string GlobalFunction::GetResourceSuffix(EAssetType eType) {
    return ResourcePaths::GetResourceSuffix(eType);
}

}  // namespace game
