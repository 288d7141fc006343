#pragma once

namespace eng {

// Registers every widget, the tweens, Panel, Collider and UIRoot with the ComponentRegistry so
// templates can declare them. Safe to call more than once.
void RegisterUIComponents();

}  // namespace eng
