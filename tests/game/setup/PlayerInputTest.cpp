#include "game/setup/PlayerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UIEventListener.h"
#include "game/battle/LangPressWatcher.h"

namespace {

// The right button opens at once what holding the node opens: a card's information on the
// board (its press watcher), else the node's own long-press handler, else nothing.
TEST(RightClick, OpensWhatALongPressOpens) {
    eng::World world;
    std::vector<std::string> opened;
    eng::Node* card = world.CreateRoot("card");
    card->AddComponent<game::LangPressWatcher>()->action = [&opened](eng::Node* node) {
        opened.push_back("info:" + node->Name());
    };
    eng::Node* held = world.CreateRoot("held");
    eng::UIEventListener::Get(held)->onLongPress = eng::UIEventListener::NodeHandler::Closure(
        [&opened](eng::Node* node) { opened.push_back("long:" + node->Name()); });
    eng::Node* button = world.CreateRoot("button");
    eng::UIEventListener::Get(button)->onClick = eng::UIEventListener::NodeHandler::Closure(
        [&opened](eng::Node*) { opened.push_back("click"); });

    EXPECT_TRUE(game::OpenLongPressAction(card));
    EXPECT_TRUE(game::OpenLongPressAction(held));
    EXPECT_FALSE(game::OpenLongPressAction(button)) << "a right click is no click";
    EXPECT_FALSE(game::OpenLongPressAction(nullptr));
    EXPECT_EQ(opened, (std::vector<std::string>{"info:card", "long:held"}));
}

}  // namespace
