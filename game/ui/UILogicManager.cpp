/*
 * Maps panel names to getters for the screens' logic objects. Lookups by enum value first turn the
 * value into a name, so both kinds of lookup end in the same map.
 */
#include "game/ui/UILogicManager.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"

namespace game {
namespace {

// GetUIName uses the enum value as the index, so the order here must follow EUILogicType: value 0
// gives "LoginUI" and value 2 gives "MainUI".
constexpr std::array<std::string_view, 24> kNames = {
    "LoginUI",    "LoadingUI",   "MainUI",           "MessageBoxUI",
    "GMUI",       "PopWordUI",   "HeroBodyRenderUI", "ChangeDayEffectUI",
    "EventUI",    "MenuUI",      "WaitLoadingUI",    "GameSetUI",
    "BattleUI",   "HeroInfoUI",  "SkillInfoUI",      "StageUI",
    "ChengjiuUI", "BattleEndUI", "CardInfoUI",       "GushiUI",
    "TeachUI",    "GoldMovieUI", "RecordsUI",        "SeedUI",
};

}  // namespace

// Built on first use, so registering works even during static initialization.
std::map<std::string, UILogicManager::InstanceGetter>& UILogicManager::m_uiLogic() {
    static std::map<std::string, InstanceGetter> registry;
    return registry;
}

std::string UILogicManager::GetUIName(EUILogicType uitype) {
    const int value = static_cast<int>(uitype);
    if (value >= 0 && value < static_cast<int>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(value)]);
    if (uitype == EUILogicType::Max)
        return "Max";
    // A value outside the table gives its digits, so 99 becomes "99" and a lookup with it normally
    // ends in the not-found log.
    return std::to_string(value);
}

UILogicBase* UILogicManager::GetUILogic(const std::string& name) {
    if (name.empty()) {
        eng::Log::Error("UILogicManager GetUILogic name =null");
        return nullptr;
    }
    auto it = m_uiLogic().find(name);
    if (it == m_uiLogic().end()) {
        eng::Log::Error("UILogicManager GetUILogic notfind" + name);
        return nullptr;
    }
    // The getter runs on every lookup and its result is not kept, so a replaced instance is picked
    // up at once.
    return &it->second();
}

UILogicBase* UILogicManager::GetUILogic(EUILogicType ltype) {
    return GetUILogic(GetUIName(ltype));
}

void UILogicManager::Register(const std::string& name, InstanceGetter getter) {
    // Registering a name again replaces its getter.
    m_uiLogic()[name] = std::move(getter);
}

bool UILogicManager::IsRegistered(const std::string& name) {
    return m_uiLogic().count(name) != 0;
}

std::vector<std::string> UILogicManager::Names() {
    std::vector<std::string> names;
    for (const auto& entry : m_uiLogic())
        names.push_back(entry.first);
    return names;
}

void UILogicManager::Clear() {
    m_uiLogic().clear();
}

}  // namespace game
