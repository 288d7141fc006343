/*
 * Requests the table resources and passes their bytes on for decoding. LoadAllData makes one
 * request per table name, and LoadTxtCallBack turns the finished name back into a table, fetches
 * its bytes and calls ParseTable, which does the counting. Problems on the way are recorded as
 * failures and do not stop the other tables.
 */
#include "game/tables/DataManager.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "game/resources/FilePath.h"
#include "game/resources/FileUtils.h"
#include "game/resources/ResourceManager.h"

namespace game {

void DataManager::LoadAllData(LoadAllDataCallBack callBack) {
    // The save file is written into this folder later.
    FileUtils::ensureFolder(FilePath::GetDataFilePath("", false));
    // The callback, count, flags and failures are all set before the first request, so whatever a
    // finish callback records belongs to this load.
    m_LoadAllDataCallBack = std::move(callBack);
    m_iLoadCount = 0;
    m_Counted = {};
    m_LoadFailures.clear();
    for (std::string_view name : TXT_NAME_ARRAY) {
        const std::string resource(name);
        // The name goes in twice, as the resource to load and as the parameter handed back. It
        // must be a std::string, since the any_cast in LoadTxtCallBack matches that exact type.
        const std::int32_t answer = ResourceManager::Instance().CreateResource(
            resource, AssetLoadFinish(this, &DataManager::LoadTxtCallBack), resource);
        if (answer == 0)
            RecordFailure(resource, "the resource was not found");
        else if (answer < 0)
            RecordFailure(resource, "the resource cannot be requested");
    }
}

void DataManager::LoadTxtCallBack(std::int32_t /*resid*/, const CallbackParam& param) {
    // The pointer form gives null for a parameter of another type instead of throwing.
    const std::string* name = std::any_cast<std::string>(&param);
    if (name == nullptr || name->empty()) {
        eng::Log::Error("Load txtname is null!");
        m_LoadFailures.push_back({"", "Load txtname is null!"});
        return;
    }
    const ETXT_NAME table = FindEnum(*name);
    if (table == ETXT_NAME::Max) {
        RecordFailure(*name, "no table has this name");
        return;
    }
    const auto bytes = ResourceManager::Instance().GetBytesResource(*name);
    if (!bytes) {
        RecordFailure(*name, "the resource holds no bytes");
        return;
    }
    ParseTable(table, *bytes);
}

}  // namespace game
