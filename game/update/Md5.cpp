/*
 * Hashes a whole buffer in one pass with Nettle and spells the digest out as text.
 */
#include "game/update/Md5.h"

#include <nettle/md5.h>

#include <cstdint>

namespace game {

std::string Md5Hex(std::string_view bytes) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : digest) {
        // High half first, so the byte 0x3f becomes "3f".
        out += hex[byte >> 4];
        out += hex[byte & 0x0f];
    }
    return out;
}

}  // namespace game
