#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/ui/EUILogicType.h"

namespace game {

class UILogicBase;

// The registry from panel name to the screen's logic object. Each screen registers how to
// reach its `Instance`, so a test that resets a screen's instance gets the fresh one here.
class UILogicManager {
  public:
    using InstanceGetter = std::function<UILogicBase&()>;

    // The member's name ("LoadingUI"), or the decimal digits of a value that is no member.
    static std::string GetUIName(EUILogicType uitype);
    // Null with an error log for an empty or unregistered name.
    static UILogicBase* GetUILogic(const std::string& name);
    static UILogicBase* GetUILogic(EUILogicType ltype);

    static void Register(const std::string& name, InstanceGetter getter);
    // Registers T under its screen name, reading T::Instance().
    template <typename T>
    static void Register(EUILogicType type) {
        Register(GetUIName(type), []() -> UILogicBase& { return T::Instance(); });
    }
    static bool IsRegistered(const std::string& name);
    // Every registered panel name, in name order.
    static std::vector<std::string> Names();
    // Forgets every registration (tests).
    static void Clear();

  private:
    static std::map<std::string, InstanceGetter>& m_uiLogic();
};

}  // namespace game
