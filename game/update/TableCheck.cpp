#include "game/update/TableCheck.h"

#include <span>

#include <thrift/Thrift.h>

#include "game/tables/DataManager.h"
#include "game/tables/TableTypes.h"
#include "game/tables/ThriftSerialize.h"

namespace game {
namespace {

template <class Table>
std::string DecodeProblem(const std::string& bytes) {
    Table table;
    try {
        ThriftSerialize::DeSerialize(
            table, std::span<const std::uint8_t>(
                       reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const apache::thrift::TException& e) {
        return std::string("it does not decode as a table: ") + e.what();
    }
    if (table.Data.empty())
        return "the table has no rows";
    return "";
}

}  // namespace

std::string TableFileProblem(std::string_view fileName, const std::string& bytes) {
    const std::string_view stem = fileName.substr(0, fileName.find('.'));
    switch (DataManager::FindEnum(stem)) {
        case ETXT_NAME::HeroConfig:
            return DecodeProblem<HeroConfigTable>(bytes);
        case ETXT_NAME::LanguageConfig:
            return DecodeProblem<LanguageConfigTable>(bytes);
        case ETXT_NAME::SceneConfig:
            return DecodeProblem<SceneConfigTable>(bytes);
        default:
            return "";
    }
}

}  // namespace game
