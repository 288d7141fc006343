/*
 * Keeps one process-wide table of layer names, indexed by layer number. It starts from the
 * built-in names, and SetName and Reset change it for all callers.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {

std::array<std::string, Layers::kCount> BuiltIn() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = BuiltIn();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // such as 3.
    if (name.empty())
        return -1;
    const auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name)
            return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount)
        return {};
    return Names()[layer];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount)
        return false;
    Names()[layer] = std::move(name);
    return true;
}

void Layers::Reset() {
    Names() = BuiltIn();
}

}  // namespace eng
