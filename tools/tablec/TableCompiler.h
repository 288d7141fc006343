#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "game/tables/TableTypes.h"
#include "tools/tablec/SourceText.h"

namespace tablec {

struct Sources {
    // Table sources, each named after its kind (heroes.txt, monsters.txt, scenes.txt, ...).
    std::vector<SourceFile> tables;
    // One text source per language, named <code>.txt.
    std::vector<SourceFile> texts;
    // Folders named in messages about a missing file.
    std::string tablesDir = "tables";
    std::string textsDir = "texts";
};

struct CompiledTables {
    game::HeroConfigTable hero;
    game::SceneConfigTable scene;
    game::LanguageConfigTable language;
};

struct CompileResult {
    CompiledTables tables;
    // Each names the file, the line where there is one, the row and the field.
    std::vector<std::string> errors;

    bool Ok() const { return errors.empty(); }
};

CompileResult Compile(const Sources& sources);

// The blob of one table: the wrapper struct in the compact protocol, nothing around it.
template <class Table>
std::vector<std::uint8_t> Encode(const Table& table) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TCompactProtocolT<apache::thrift::transport::TMemoryBuffer> out(
        buffer);
    table.write(&out);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    buffer->getBuffer(&data, &size);
    return {data, data + size};
}

}  // namespace tablec
