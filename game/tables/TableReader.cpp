/*
 * Reads the skill base table from a Thrift protocol, taking field 1 as a map from id to row. A row
 * enters the map only after it has been read whole, so a read that throws midway leaves just the
 * rows before it.
 */
#include "game/tables/TableReader.h"

namespace game {

void ReadStruct(apache::thrift::protocol::TProtocol& in,
                Common::Config::Table::SkillBaseConfigTable& table) {
    using apache::thrift::protocol::TType;

    apache::thrift::protocol::TInputRecursionTracker depth(in);
    std::string name;
    TType type = apache::thrift::protocol::T_STOP;
    std::int16_t id = 0;
    in.readStructBegin(name);
    while (true) {
        in.readFieldBegin(name, type, id);
        if (type == apache::thrift::protocol::T_STOP) {
            break;
        }
        if (id == 1 && type == apache::thrift::protocol::T_MAP) {
            // Should field 1 come twice, the later map replaces the earlier one instead of adding
            // to it.
            table.skillBaseConfigMap.clear();
            table.__isset.skillBaseConfigMap = true;
            TType keyType = apache::thrift::protocol::T_STOP;
            TType valueType = apache::thrift::protocol::T_STOP;
            std::uint32_t count = 0;
            in.readMapBegin(keyType, valueType, count);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::int32_t key = 0;
                in.readI32(key);
                Common::Config::SkillBaseConfig row;
                ReadStruct(in, row);
                table.skillBaseConfigMap.insert_or_assign(key, std::move(row));
            }
            in.readMapEnd();
        } else {
            // Skipping still consumes the value's bytes; without it the next field header would be
            // read from the middle of this value.
            in.skip(type);
        }
        in.readFieldEnd();
    }
    in.readStructEnd();
}

}  // namespace game
