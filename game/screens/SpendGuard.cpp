/*
 * Puts a confirm box in front of larger purchases. Spend compares the price with the stored share
 * of the gold and either runs the callback at once or keeps it for the box's answer, where a no
 * drops it. The gold is not checked again after the box, so a callback that charges has to do that
 * itself.
 */
#include "game/screens/SpendGuard.h"

#include <string>

#include "engine/core/Settings.h"
#include "game/tables/Language.h"
#include "game/tables/TextIds.h"
#include "game/ui/MessageBoxUI.h"

namespace game {
namespace {

// The order is the cycle of NextShare, and Share accepts no stored value outside this list.
constexpr int kShares[] = {25, 50, 75, SpendGuard::kNever};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int SpendGuard::Share() {
    const int share = eng::Settings::Instance().GetInt(kShareKey, kDefaultShare);
    for (int known : kShares)
        if (share == known)
            return share;
    return kDefaultShare;
}

int SpendGuard::NextShare(int share) {
    // The remainder wraps the last entry to the first, so kNever is followed by 25.
    for (std::size_t i = 0; i < std::size(kShares); ++i)
        if (kShares[i] == share)
            return kShares[(i + 1) % std::size(kShares)];
    return kDefaultShare;
}

void SpendGuard::SetShare(int share) {
    auto& settings = eng::Settings::Instance();
    settings.SetInt(kShareKey, share);
    settings.Save();
}

bool SpendGuard::NeedsConfirm(std::int32_t price, std::int32_t gold, int share) {
    if (share >= kNever || price <= 0)
        return false;
    // With 100 gold and a share of 50, a price of 50 goes through at once (5000 is not more than
    // 5000) and 51 asks. The products are 64-bit because a price above 21474836 times 100 would
    // overflow 32 bits.
    return static_cast<std::int64_t>(price) * 100 > static_cast<std::int64_t>(gold) * share;
}

void SpendGuard::Spend(std::int32_t price, std::int32_t gold, std::function<void()> spend) {
    if (!NeedsConfirm(price, gold, Share())) {
        spend();
        return;
    }
    std::string text = Language::GetLanguage(TextIds::spendConfirm);
    text = ReplaceAll(std::move(text), "{0}", std::to_string(price));
    text = ReplaceAll(std::move(text), "{1}", std::to_string(gold));
    MessageBoxUI::Instance().OpenMassageConfim(text, [spend = std::move(spend)](bool yes) {
        if (yes)
            spend();
    });
}

}  // namespace game
