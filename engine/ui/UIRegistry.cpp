/*
 * Runs the Register function of the UI component types one by one; a type is not picked up by
 * itself, so a new one needs its own call.
 */
#include "engine/ui/UIRegistry.h"

#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace eng {

void RegisterUIComponents() {
    Label::Register();
    Sprite::Register();
    UITexture::Register();
    Button::Register();
    Slider::Register();
    Grid::Register();
    ScrollView::Register();
    Panel::Register();
    Collider::Register();
    UIRoot::Register();
    // MoveTween has no Register function; MoveTo adds it from code.
    TweenAlpha::Register();
    TweenPosition::Register();
    TweenScale::Register();
    TweenRotation::Register();
    TweenColor::Register();
}

}  // namespace eng
