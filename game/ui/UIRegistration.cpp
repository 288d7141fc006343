/*
 * Fills two registries: component factories by type name, which build UI components from stored
 * fields, and logic getters for the overlay screens. Each factory creates a default object, reads
 * its fields by key and hands over ownership.
 */
#include "game/ui/UIRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NodeTemplate.h"
#include "engine/ui/UIRegistry.h"
#include "game/ui/ChangeDayEffectUI.h"
#include "game/ui/ELabel.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/MessageBoxUI.h"
#include "game/ui/PopWordUI.h"
#include "game/ui/UILogicManager.h"
#include "game/ui/UIScaleSizeForPad.h"
#include "game/ui/WidgetBehaviours.h"

namespace game {

// The key must match the one the factory in RegisterGameUIComponents reads, or a written value
// would not be found again.
void UIScaleSizeForPad::WriteFields(eng::FieldWriter& out) const {
    out.Write("PadScaleSize", PadScaleSize);
}

void RegisterGameUIComponents() {
    eng::RegisterUIComponents();
    eng::ComponentRegistry::Register("UIScaleSizeForPad", [](eng::ComponentFields& f) {
        auto pad = std::make_unique<UIScaleSizeForPad>();
        f.Read("PadScaleSize", pad->PadScaleSize);
        return pad;
    });
    RegisterWidgetBehaviours();
    // These keys are the stored field names; renaming a member is harmless, but changing a key
    // breaks the link to existing data.
    eng::ComponentRegistry::Register("ELabel", [](eng::ComponentFields& f) {
        auto label = std::make_unique<ELabel>();
        f.Read("text", label->text);
        f.Read("labelTemplate", label->labelTemplate);
        f.Read("spriteTemplate", label->spriteTemplate);
        f.Read("bEquipment", label->bEquipment);
        f.Read("equipmentStr", label->equipmentStr);
        f.Read("equipmentQuality", label->equipmentQuality);
        return label;
    });
}

// Only getters are stored here; T::Instance() is first called when a lookup asks for the screen.
void RegisterOverlayScreens() {
    UILogicManager::Register<LoadingUI>(EUILogicType::LoadingUI);
    UILogicManager::Register<MessageBoxUI>(EUILogicType::MessageBoxUI);
    UILogicManager::Register<PopWordUI>(EUILogicType::PopWordUI);
    UILogicManager::Register<ChangeDayEffectUI>(EUILogicType::ChangeDayEffectUI);
    UILogicManager::Register<WaitLoadingUI>(EUILogicType::WaitLoadingUI);
}

}  // namespace game
