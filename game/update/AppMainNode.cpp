/*
 * Finds the active "AppMain" node or builds one that outlives scene loads, so later calls reuse it
 * while it stays active.
 */
#include "game/update/AppMainNode.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace game {

eng::Node* FindOrMakeAppMainNode() {
    eng::World* world = eng::World::Current();
    if (!world)
        return nullptr;
    if (eng::Node* node = world->FindActive("AppMain"))
        return node;
    eng::Node* node = world->CreateRoot("AppMain");
    world->KeepAcrossLoads(node);
    return node;
}

}  // namespace game
