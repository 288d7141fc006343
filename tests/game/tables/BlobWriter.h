#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace testing_blobs {

// Writes compact-protocol bytes field by field, so tests can build blobs the table compiler
// would never produce: missing or repeated fields, wrong types, undeclared ids.
class BlobWriter {
  public:
    using TType = apache::thrift::protocol::TType;

    BlobWriter()
        : buffer_(std::make_shared<apache::thrift::transport::TMemoryBuffer>()), out_(buffer_) {
        out_.writeStructBegin("");
    }

    BlobWriter& I32(std::int16_t id, std::int32_t value) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_I32, id);
        out_.writeI32(value);
        return *this;
    }
    BlobWriter& String(std::int16_t id, const std::string& value) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_STRING, id);
        out_.writeString(value);
        return *this;
    }
    BlobWriter& Byte(std::int16_t id, std::int8_t value) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_BYTE, id);
        out_.writeByte(value);
        return *this;
    }
    BlobWriter& Bool(std::int16_t id, bool value) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_BOOL, id);
        out_.writeBool(value);
        return *this;
    }
    // A list of i32 whose header may announce another element type.
    BlobWriter& I32List(std::int16_t id, const std::vector<std::int32_t>& values,
                        TType announced = apache::thrift::protocol::T_I32) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_LIST, id);
        out_.writeListBegin(announced, static_cast<std::uint32_t>(values.size()));
        for (std::int32_t v : values) {
            out_.writeI32(v);
        }
        return *this;
    }
    BlobWriter& StringList(std::int16_t id, const std::vector<std::string>& values) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_LIST, id);
        out_.writeListBegin(apache::thrift::protocol::T_STRING,
                            static_cast<std::uint32_t>(values.size()));
        for (const std::string& v : values) {
            out_.writeString(v);
        }
        return *this;
    }
    // Header of a list of structs; write `count` rows with Row()/EndRow() after it.
    BlobWriter& Rows(std::int16_t id, std::uint32_t count) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_LIST, id);
        out_.writeListBegin(apache::thrift::protocol::T_STRUCT, count);
        return *this;
    }
    // Header of a map from i32 to struct; write a key with Key() before each Row().
    BlobWriter& RowMap(std::int16_t id, std::uint32_t count) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_MAP, id);
        out_.writeMapBegin(apache::thrift::protocol::T_I32, apache::thrift::protocol::T_STRUCT,
                           count);
        return *this;
    }
    BlobWriter& Key(std::int32_t key) {
        out_.writeI32(key);
        return *this;
    }
    // A struct value, as a list element or after a struct field header.
    BlobWriter& Row() {
        out_.writeStructBegin("");
        return *this;
    }
    BlobWriter& StructField(std::int16_t id) {
        out_.writeFieldBegin("", apache::thrift::protocol::T_STRUCT, id);
        return Row();
    }
    BlobWriter& EndRow() {
        out_.writeFieldStop();
        out_.writeStructEnd();
        return *this;
    }

    // Closes the outer struct and gives its bytes.
    std::vector<std::uint8_t> Finish() {
        out_.writeFieldStop();
        out_.writeStructEnd();
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        buffer_->getBuffer(&data, &size);
        return {data, data + size};
    }

  private:
    std::shared_ptr<apache::thrift::transport::TMemoryBuffer> buffer_;
    apache::thrift::protocol::TCompactProtocolT<apache::thrift::transport::TMemoryBuffer> out_;
};

}  // namespace testing_blobs
