/*
 * Builds the messages for save, data folder and game file problems. Each text is looked up by id,
 * first in the language table and then in a built-in English map, so a message can still appear
 * when the table lacks it. Longer messages join several such texts with line breaks, and each
 * piece falls back on its own.
 */
#include "game/ui/ProblemTexts.h"

#include <map>

#include "game/resources/FilePath.h"
#include "game/resources/ResourcePaths.h"
#include "game/tables/DataManager.h"
#include "game/tables/Language.h"

namespace game {
namespace {

// Shown when the language table itself is what failed.
const std::map<std::int32_t, std::string>& EnglishTexts() {
    namespace id = ProblemTextIds;
    // Built on the first call and kept. An id without an entry here comes out as an empty string
    // when the language table has no text for it either.
    static const std::map<std::int32_t, std::string> texts = {
        {id::saveFailed, "Your progress could not be saved."},
        {id::diskFull, "The disk is full."},
        {id::noPermission, "The game may not write to its data folder."},
        {id::cannotWrite, "Its data folder cannot be written."},
        {id::tryAgain, "Try again?"},
        {id::saveUnreadable,
         "Your saved progress could not be read, so a new game starts. A "
         "copy of the old file was kept."},
        {id::saveRepaired,
         "Some saved progress named things this version does not have; that "
         "part was left out."},
        {id::fileBroken, "A game file is missing or broken:"},
        {id::willClose, "The game will close. Please reinstall it."},
        {id::folderUnusable, "The data folder cannot be used:"},
        {id::folderInUse, "Another copy of the game is already running with this data folder."},
        {id::folderIsFile, "it is a file, not a folder."},
        {id::folderReadOnly, "the game may not write to it."},
        {id::folderCannotMake, "it cannot be created."},
    };
    return texts;
}

}  // namespace

std::string ProblemText(std::int32_t id) {
    // The row is checked first, so Language is asked only for ids the table has. A row with an
    // empty text falls through to English.
    if (DataManager::Instance().GetLanguageConfig(id) != nullptr) {
        std::string text = Language::GetLanguage(id);
        if (!text.empty())
            return text;
    }
    const auto& english = EnglishTexts();
    const auto it = english.find(id);
    return it == english.end() ? std::string() : it->second;
}

std::string SaveFailedText(eng::WriteProblem problem) {
    namespace id = ProblemTextIds;
    // Problems other than the two named ones count as cannotWrite. In English, DiskFull gives the
    // lines "Your progress could not be saved.", "The disk is full." and "Try again?".
    const std::int32_t why = problem == eng::WriteProblem::DiskFull       ? id::diskFull
                             : problem == eng::WriteProblem::NoPermission ? id::noPermission
                                                                          : id::cannotWrite;
    return ProblemText(id::saveFailed) + "\n" + ProblemText(why) + "\n" + ProblemText(id::tryAgain);
}

std::string SaveUnreadableText() {
    return ProblemText(ProblemTextIds::saveUnreadable);
}

std::string SaveRepairedText() {
    return ProblemText(ProblemTextIds::saveRepaired);
}

// Forms the path the same way as PanelManager::TemplateLoads, so a name such as "LoadingUI_uipkg",
// as its listener receives it, leads to the same file.
std::string ShippedFileName(const std::string& resourceName) {
    return ResourcePaths::GetStorePath(FilePath::GetAssetType(resourceName), resourceName);
}

// Gives two lines, the heading and `file` as passed in, and a third when `closing` is set.
std::string FileBrokenText(const std::string& file, bool closing) {
    std::string text = ProblemText(ProblemTextIds::fileBroken) + "\n" + file;
    if (closing)
        text += "\n" + ProblemText(ProblemTextIds::willClose);
    return text;
}

}  // namespace game
