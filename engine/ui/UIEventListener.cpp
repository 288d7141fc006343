/*
 * Finds a node's listener or adds one when missing, so repeated calls share the same handlers.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/Node.h"

namespace eng {

UIEventListener* UIEventListener::Get(Node* node) {
    if (!node || node->IsDestroyed())
        return nullptr;
    if (auto* listener = node->GetComponent<UIEventListener>())
        return listener;
    return node->AddComponent<UIEventListener>();
}

}  // namespace eng
