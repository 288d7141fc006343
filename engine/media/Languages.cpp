/*
 * Maps language numbers to font needs and CJK regions to family names.
 */
#include "engine/media/Languages.h"

namespace eng {

LanguageFontNeeds FontNeedsOfLanguage(int languageNumber) {
    switch (languageNumber) {
        case 1:
            return {PrimaryScript::Cjk, CjkRegion::SimplifiedChinese};
        case 2:
            return {PrimaryScript::Cjk, CjkRegion::TraditionalChinese};
        case 4:
            return {PrimaryScript::Cjk, CjkRegion::Japanese};
        case 5:
            return {PrimaryScript::Cjk, CjkRegion::Korean};
        case 9:
            // The region still matters for a language in another script, since Han characters may
            // appear in its text.
            return {PrimaryScript::Devanagari, CjkRegion::SimplifiedChinese};
        // Takes in the remaining languages, such as 3 and 14, and numbers outside the range, such
        // as 0.
        default:
            return {PrimaryScript::Latin, CjkRegion::SimplifiedChinese};
    }
}

std::string_view CjkFamily(CjkRegion region) {
    switch (region) {
        case CjkRegion::TraditionalChinese:
            return "Noto Sans CJK TC";
        case CjkRegion::Japanese:
            return "Noto Sans CJK JP";
        case CjkRegion::Korean:
            return "Noto Sans CJK KR";
        case CjkRegion::SimplifiedChinese:
            // Leaves the switch for the return below, which also answers for a value outside the
            // enum.
            break;
    }
    return "Noto Sans CJK SC";
}

}  // namespace eng
