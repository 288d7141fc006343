/*
 * Collects the UI entries of each root and runs the layout rules on that root alone, gathering the
 * faults in one list.
 */
#include "engine/ui/LayoutCheck.h"

#include "engine/core/World.h"
#include "engine/ui/LayoutRules.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITraversal.h"

namespace eng {

std::vector<LayoutFault> CheckLayout(const World& world) {
    std::vector<LayoutFault> faults;
    for (UIRoot* root : UIRoot::FindAll(world)) {
        std::vector<UIEntry> entries;
        CollectUI(*root, entries);
        LayoutRules(*root, entries).CheckAll(faults);
    }
    return faults;
}

}  // namespace eng
