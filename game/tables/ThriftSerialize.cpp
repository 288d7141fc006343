#include "game/tables/ThriftSerialize.h"

#include <algorithm>
#include <limits>

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace game {

std::shared_ptr<apache::thrift::protocol::TProtocol> ThriftSerialize::MakeReader(
    std::span<const std::uint8_t> bytes) {
    using apache::thrift::protocol::TProtocolException;
    using apache::thrift::transport::TMemoryBuffer;

    constexpr std::size_t kMaxBlob = std::numeric_limits<std::int32_t>::max();
    if (bytes.size() > kMaxBlob) {
        throw TProtocolException(TProtocolException::SIZE_LIMIT);
    }
    // Copies, because the library declares these constants without defining them.
    const int maxMessageSize = apache::thrift::TConfiguration::DEFAULT_MAX_MESSAGE_SIZE;
    const int maxFrameSize = apache::thrift::TConfiguration::DEFAULT_MAX_FRAME_SIZE;
    auto config = std::make_shared<apache::thrift::TConfiguration>(maxMessageSize, maxFrameSize,
                                                                   kNestingLimit);
    // OBSERVE never writes to the buffer, so handing it the read-only bytes is safe.
    auto buffer = std::make_shared<TMemoryBuffer>(const_cast<std::uint8_t*>(bytes.data()),
                                                  static_cast<std::uint32_t>(bytes.size()),
                                                  TMemoryBuffer::OBSERVE, config);
    // A limit of 0 means none to Thrift, so an empty blob still gets a limit of 1.
    const auto limit = static_cast<std::int32_t>(std::max<std::size_t>(bytes.size(), 1));
    return std::make_shared<apache::thrift::protocol::TCompactProtocolT<TMemoryBuffer>>(
        buffer, limit, limit);
}

}  // namespace game
