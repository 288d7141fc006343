#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <thrift/Thrift.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "game/tables/TableChecks.h"
#include "game/tables/ThriftSerialize.h"

namespace fuzz {

// The rules the content update applies to a downloaded table, beside empty other tables.
inline void RunTableRules(const game::HeroConfigTable& table) {
    game::CheckDecodedTables(table, {}, {});
}
inline void RunTableRules(const game::SceneConfigTable& table) {
    game::CheckDecodedTables({}, table, {});
}
inline void RunTableRules(const game::LanguageConfigTable& table) {
    game::CheckDecodedTables({}, {}, table);
}

// Decodes one input as a table blob and checks what must hold for every input: the decoder
// raises only Thrift errors, agrees with the generated reader on success and failure and on
// the rows, the table rules judge any decoded table without failing, and a decoded table
// written out again decodes to itself.
template <class Table>
int FuzzTable(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Table decoded;
    bool decodedOk = true;
    try {
        game::ThriftSerialize::DeSerialize(decoded, bytes);
    } catch (const apache::thrift::TException&) {
        decodedOk = false;
    }

    Table generated;
    bool generatedOk = true;
    try {
        generated.read(game::ThriftSerialize::MakeReader(bytes).get());
    } catch (const apache::thrift::TException&) {
        generatedOk = false;
    }
    if (decodedOk != generatedOk || (decodedOk && !(decoded == generated))) {
        __builtin_trap();
    }
    if (!decodedOk) {
        return 0;
    }
    RunTableRules(decoded);

    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TCompactProtocolT<apache::thrift::transport::TMemoryBuffer> out(
        buffer);
    decoded.write(&out);
    std::uint8_t* written = nullptr;
    std::uint32_t writtenSize = 0;
    buffer->getBuffer(&written, &writtenSize);
    Table again;
    game::ThriftSerialize::DeSerialize(again, std::span<const std::uint8_t>(written, writtenSize));
    if (!(again == decoded)) {
        __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz
