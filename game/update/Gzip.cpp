/*
 * Inflates gzip data in 64 KiB pieces into a string, checking the size limit before each piece is
 * appended. Members that follow one another are joined into one output, and every failure leaves
 * as an exception.
 */
#include "game/update/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace game {
namespace {

class Inflater {
  public:
    Inflater() {
        // 16 + the window bits: gzip wrapper only.
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK)
            throw std::runtime_error("gzip: cannot start zlib");
    }
    // Frees zlib's state on every way out of Gunzip, including its throws. Copying is deleted
    // because two copies would end the same state twice.
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream& Stream() { return stream_; }

  private:
    z_stream stream_{};
};

}  // namespace

std::string Gunzip(std::string_view packed, std::size_t maxOutput) {
    if (packed.size() < 2 || static_cast<unsigned char>(packed[0]) != 0x1f ||
        static_cast<unsigned char>(packed[1]) != 0x8b)
        throw std::runtime_error("gzip: not gzip data");
    Inflater inflater;
    z_stream& stream = inflater.Stream();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());

    std::string out;
    char buffer[1 << 16];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // out never exceeds maxOutput, so the subtraction cannot wrap. With a limit of 100000, a
        // first piece of 65536 leaves 34464, and a second of 34465 throws before it is appended.
        if (produced > maxOutput - out.size())
            throw std::runtime_error("gzip: unpacks to more than " + std::to_string(maxOutput) +
                                     " bytes");
        out.append(buffer, produced);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0)
                return out;
            // Another member follows, or trailing bytes that are not gzip.
            if (stream.avail_in < 2 || stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b)
                throw std::runtime_error("gzip: unexpected bytes after the data");
            // Resets the decoder but keeps next_in and avail_in, so the next member is read from
            // where the last one ended.
            if (inflateReset(&stream) != Z_OK)
                throw std::runtime_error("gzip: cannot continue with the next member");
            continue;
        }
        if (result == Z_OK)
            continue;
        // No progress and no input left means the data stopped before its end marker.
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            throw std::runtime_error("gzip: data is truncated");
        throw std::runtime_error(std::string("gzip: corrupt data") +
                                 (stream.msg ? std::string(" (") + stream.msg + ")" : ""));
    }
}

}  // namespace game
