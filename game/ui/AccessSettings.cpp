/*
 * Reads and writes the player's choices straight through the settings store; only the session's
 * text size is held here. Setters for stored choices save at once, and getters turn an unknown
 * stored value into a default. A text size is looked up as the session's size, then the stored
 * one, then the first allowed one, and it reaches the engine only through Apply.
 */
#include "game/ui/AccessSettings.h"

#include <iterator>

#include "engine/core/Settings.h"
#include "engine/ui/TextLayout.h"

namespace game {
namespace {

// Empty when the session has no size of its own; never written to the store.
std::optional<int> g_sessionTextSize;

// Only an exact 1 counts as on, so a stored 2 reads as off.
bool IsOn(const char* key) {
    return eng::Settings::Instance().GetInt(key, 0) == 1;
}

void Store(const char* key, int value) {
    auto& settings = eng::Settings::Instance();
    settings.SetInt(key, value);
    settings.Save();
}

}  // namespace

EGameSpeed AccessSettings::Speed() {
    const int stored = eng::Settings::Instance().GetInt(kSpeedKey, 0);
    return stored == 1 ? EGameSpeed::Fast : stored == 2 ? EGameSpeed::Instant : EGameSpeed::Normal;
}

void AccessSettings::SetSpeed(EGameSpeed speed) {
    Store(kSpeedKey, static_cast<int>(speed));
}

EGameSpeed AccessSettings::NextSpeed(EGameSpeed speed) {
    switch (speed) {
        case EGameSpeed::Normal:
            return EGameSpeed::Fast;
        case EGameSpeed::Fast:
            return EGameSpeed::Instant;
        case EGameSpeed::Instant:
            break;
    }
    return EGameSpeed::Normal;
}

bool AccessSettings::IsTextSize(int percent) {
    for (int size : kTextSizes)
        if (size == percent)
            return true;
    return false;
}

int AccessSettings::TextSize() {
    if (g_sessionTextSize)
        return *g_sessionTextSize;
    const int stored = eng::Settings::Instance().GetInt(kTextSizeKey, kTextSizes[0]);
    return IsTextSize(stored) ? stored : kTextSizes[0];
}

void AccessSettings::SetTextSize(int percent) {
    if (!IsTextSize(percent))
        return;
    // A choice in the settings ends the session's own size.
    g_sessionTextSize.reset();
    Store(kTextSizeKey, percent);
    Apply();
}

// Steps round the list: 100 gives 125, 150 wraps to 100, and a size outside the list starts again
// at 100.
int AccessSettings::NextTextSize(int percent) {
    for (std::size_t i = 0; i < std::size(kTextSizes); ++i)
        if (kTextSizes[i] == percent)
            return kTextSizes[(i + 1) % std::size(kTextSizes)];
    return kTextSizes[0];
}

// A size outside the list clears the override. The engine keeps its old scale until Apply runs.
void AccessSettings::SetSessionTextSize(std::optional<int> percent) {
    g_sessionTextSize = percent && IsTextSize(*percent) ? percent : std::nullopt;
}

bool AccessSettings::ColourBlind() {
    return IsOn(kColourBlindKey);
}

void AccessSettings::SetColourBlind(bool on) {
    Store(kColourBlindKey, on ? 1 : 0);
}

bool AccessSettings::ReducedMotion() {
    return IsOn(kReducedMotionKey);
}

void AccessSettings::SetReducedMotion(bool on) {
    Store(kReducedMotionKey, on ? 1 : 0);
}

void AccessSettings::Apply() {
    eng::UIText::SetTextScale(static_cast<float>(TextSize()) / 100.0f);
}

}  // namespace game
