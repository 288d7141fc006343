/*
 * Hands out the installation's id from the settings, making and storing one when the stored text
 * is not 32 lowercase hex digits. Later calls on the same settings find the stored id.
 */
#include "engine/core/InstallId.h"

#include <random>

#include "engine/core/Settings.h"

namespace eng {
namespace {

bool WellFormed(const std::string& id) {
    if (id.size() != 32)
        return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// From the system's entropy, not the engine random, so seeding the game cannot repeat ids.
std::string MakeId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    while (id.size() < 32) {
        // Each draw gives eight digits, lowest four bits first, so four draws fill the 32.
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4)
            id += kDigits[bits & 0xF];
    }
    return id;
}

}  // namespace

std::string InstallId::Get(Settings& settings) {
    std::string id = settings.GetString(kSettingsKey);
    if (WellFormed(id))
        return id;
    id = MakeId();
    settings.SetString(kSettingsKey, id);
    return id;
}

std::string InstallId::Get() {
    return Get(Settings::Instance());
}

}  // namespace eng
