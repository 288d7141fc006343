#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <thrift/protocol/TProtocol.h>
#include <thrift/protocol/TProtocolException.h>

#include "game/tables/TableTypes.h"

namespace game {

// A table wrapper whose field 1 `Data` holds the rows in blob order.
template <class T>
concept RowListTable = requires(T& table) {
    typename decltype(T::Data)::value_type;
    table.Data.push_back(typename decltype(T::Data)::value_type{});
};

template <class T>
concept GeneratedRecord = requires(T& record, apache::thrift::protocol::TProtocol* in) {
    record.read(in);
};

// A record read by its generated reader, which follows the table reading rules; only a list
// field that fails part-way differs (it keeps its announced size), and a failed row is never kept.
template <class T>
concept PlainRecord = GeneratedRecord<T> && !RowListTable<T>;

template <PlainRecord Record>
void ReadStruct(apache::thrift::protocol::TProtocol& in, Record& record) {
    record.read(&in);
}

// Own reader for the wrappers: the generated one sizes the row list from the untrusted count
// before reading, so a failed decode would leave default rows behind; this one appends each row
// only once it has been read.
template <RowListTable Table>
void ReadStruct(apache::thrift::protocol::TProtocol& in, Table& table) {
    using apache::thrift::protocol::TProtocolException;
    using apache::thrift::protocol::TType;
    using Row = typename decltype(Table::Data)::value_type;

    apache::thrift::protocol::TInputRecursionTracker depth(in);
    std::string name;
    TType type = apache::thrift::protocol::T_STOP;
    std::int16_t id = 0;
    bool haveRows = false;
    in.readStructBegin(name);
    while (true) {
        in.readFieldBegin(name, type, id);
        if (type == apache::thrift::protocol::T_STOP) {
            break;
        }
        if (id == 1 && type == apache::thrift::protocol::T_LIST) {
            table.Data.clear();
            TType elementType = apache::thrift::protocol::T_STOP;
            std::uint32_t count = 0;
            in.readListBegin(elementType, count);
            for (std::uint32_t i = 0; i < count; ++i) {
                Row row;
                ReadStruct(in, row);
                table.Data.push_back(std::move(row));
            }
            in.readListEnd();
            haveRows = true;
        } else {
            in.skip(type);
        }
        in.readFieldEnd();
    }
    in.readStructEnd();
    if (!haveRows) {
        throw TProtocolException(TProtocolException::INVALID_DATA);
    }
}

// The skill base table keys its rows by id; a repeated key replaces the earlier row whole
// (the generated reader would merge the two rows field by field).
void ReadStruct(apache::thrift::protocol::TProtocol& in,
                Common::Config::Table::SkillBaseConfigTable& table);

}  // namespace game
