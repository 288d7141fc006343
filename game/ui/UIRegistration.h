#pragma once

namespace game {

// Makes the game's UI component types known to templates (the toolkit's widgets included).
// Safe to call more than once.
void RegisterGameUIComponents();

// Registers the logic objects of the common overlays with UILogicManager.
void RegisterOverlayScreens();

}  // namespace game
