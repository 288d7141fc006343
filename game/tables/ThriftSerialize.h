#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/protocol/TProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "game/tables/TableReader.h"

namespace game {

// Decodes one table blob: a single struct in the Thrift compact protocol, nothing around it.
// Errors are the protocol's and transport's exceptions (apache::thrift::TException); the object
// keeps what was read before the error.
class ThriftSerialize {
  public:
    // Wrapper and row are two levels; the rest is headroom for skipped nested values.
    static constexpr int kNestingLimit = 16;

    // Does nothing when either argument is missing.
    template <class T>
    static void DeSerialize(T* record, const std::vector<std::uint8_t>* bytes) {
        if (record == nullptr || bytes == nullptr) {
            return;
        }
        DeSerialize(*record, std::span<const std::uint8_t>(*bytes));
    }

    template <class T>
    static void DeSerialize(T& record, std::span<const std::uint8_t> bytes) {
        const std::shared_ptr<apache::thrift::protocol::TProtocol> in = MakeReader(bytes);
        ReadStruct(*in, record);
    }

    // The blob of `record`, as the table compiler writes it and DeSerialize reads it back.
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& record) {
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
        apache::thrift::protocol::TCompactProtocolT<apache::thrift::transport::TMemoryBuffer> out(
            buffer);
        record.write(&out);
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        buffer->getBuffer(&data, &size);
        return {data, data + size};
    }

    // A compact-protocol reader over `bytes`, which must outlive it. No string or container
    // may claim more elements than the blob has bytes, so a forged size cannot allocate more
    // than the blob could hold.
    static std::shared_ptr<apache::thrift::protocol::TProtocol> MakeReader(
        std::span<const std::uint8_t> bytes);
};

}  // namespace game
