#pragma once

namespace eng {
class Node;
}

namespace game {

// The node "AppMain" of the current world, which carries the app-wide components: the first
// active node of that name, else a new root of that name kept across scene loads. Null when
// there is no world.
eng::Node* FindOrMakeAppMainNode();

}  // namespace game
