/*
 * Converts the screen's pixel size to UI units by multiplying it by the UI root's adjustment, and
 * caches the results in one static object. The getters and setters first drop the cache if the
 * pixel size has changed; a getter then measures only a field that is still 0.
 */
#include "game/ui/GlobalScripts.h"

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"

namespace game {
namespace {

struct Cache {
    float width = 0.0f;
    float height = 0.0f;
    float adjustment = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// A resized screen makes every cached value stale.
void DropIfScreenChanged() {
    Cache& c = State();
    if (c.screenWidth != eng::Screen::Width() || c.screenHeight != eng::Screen::Height()) {
        c = Cache{};
        c.screenWidth = eng::Screen::Width();
        c.screenHeight = eng::Screen::Height();
    }
}

}  // namespace

float GlobalScripts::UIpixelAdjustment() {
    DropIfScreenChanged();
    Cache& c = State();
    // An exact 0 marks a value as not measured yet.
    if (c.adjustment == 0.0f) {
        eng::World* world = eng::World::Current();
        eng::Node* rootNode = world ? world->FindActive("UIRoot_uipkg") : nullptr;
        auto* root = rootNode ? rootNode->GetComponent<eng::UIRoot>() : nullptr;
        // The fallback 1 is not stored as the adjustment, so a root that appears later is still
        // found.
        if (!root)
            return 1.0f;
        c.adjustment = root->PixelSizeAdjustment();
    }
    return c.adjustment;
}

float GlobalScripts::ScreenWidth() {
    DropIfScreenChanged();
    Cache& c = State();
    if (c.width == 0.0f)
        c.width = static_cast<float>(eng::Screen::Width()) * UIpixelAdjustment();
    return c.width;
}

float GlobalScripts::ScreenHeight() {
    DropIfScreenChanged();
    Cache& c = State();
    if (c.height == 0.0f)
        c.height = static_cast<float>(eng::Screen::Height()) * UIpixelAdjustment();
    return c.height;
}

void GlobalScripts::SetScreenWidth(float width) {
    // Has to come before the write; otherwise the next getter could notice a resize and wipe the
    // value just set.
    DropIfScreenChanged();
    State().width = width;
}

void GlobalScripts::SetScreenHeight(float height) {
    DropIfScreenChanged();
    State().height = height;
}

float GlobalScripts::GetScreenScale() {
    const float width = ScreenWidth();
    // A 1280 by 720 screen gives 0.5625; a width of 0 gives 0 instead of a division by zero.
    return width == 0.0f ? 0.0f : ScreenHeight() / width;
}

void GlobalScripts::Reset() {
    State() = Cache{};
}

}  // namespace game
