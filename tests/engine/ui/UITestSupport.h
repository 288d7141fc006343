#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRegistry.h"
#include "engine/ui/UIRoot.h"

namespace eng::test {

// A world with one UI root on a screen the size of the design (1 pixel per design unit, design
// (0, 0) at screen (360, 640)), a fixed-width measurer (0.5 x size per character, lines 1 x size
// apart) and no sprite source.
class UIFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Screen::Reset();
        RegisterUIComponents();
        UIText::SetMeasurer(std::make_shared<FixedWidthMeasurer>(0.5f, 1.0f));
        Sprite::SetSource(nullptr);
        world_ = std::make_unique<World>();
        uiNode_ = world_->CreateRoot("UIRoot");
        root_ = uiNode_->AddComponent<UIRoot>();
    }

    void TearDown() override {
        world_.reset();
        UIText::SetMeasurer(nullptr);
        Sprite::SetSource(nullptr);
        Screen::Reset();
        Time::Reset();
    }

    // A child of `parent` (the UI root when null) at design position (x, y).
    Node* Child(const std::string& name, float x = 0.0f, float y = 0.0f, Node* parent = nullptr) {
        Node* node = (parent ? parent : uiNode_)->CreateChild(name);
        node->SetLocalPosition({x, y, 0.0f});
        return node;
    }

    template <typename W>
    W* AddWidget(Node* node, float width, float height, int depth = 0) {
        W* widget = node->AddComponent<W>();
        widget->SetSize(width, height);
        widget->SetDepth(depth);
        return widget;
    }

    // Screen pixel of a design point (the fixture's screen maps 1:1).
    static ScreenPoint Pixel(float x, float y) { return {360.0f + x, 640.0f - y}; }

    std::unique_ptr<World> world_;
    Node* uiNode_ = nullptr;
    UIRoot* root_ = nullptr;
};

}  // namespace eng::test
