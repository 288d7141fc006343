/*
 * Compares and hashes draw commands by the fields their type uses, so leftovers in other fields
 * make no difference. SameDrawList applies SameDrawCommand pair by pair, in order. HashDrawCommand
 * feeds a Hasher with a subset of the compared fields. A field added to the hash must therefore
 * also be compared, or equal commands could hash apart.
 */
#include "engine/media/DrawList.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace eng {
namespace {

bool Same(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.bold == b.bold && a.color == b.color && a.outline == b.outline &&
           a.outlineColor == b.outlineColor && a.outlineDistance == b.outlineDistance &&
           a.stretched == b.stretched;
}

bool Same(const TextRun& a, const TextRun& b) {
    return a.utf8 == b.utf8 && a.origin == b.origin && a.color == b.color &&
           a.underline == b.underline;
}

bool Same(const UvRect& a, const UvRect& b) {
    return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

// 64 bits on every target, the 32-bit WebAssembly one included.
struct Hasher {
    std::uint64_t value = 0xcbf29ce484222325ull;
    // Each step depends on the value so far, so the order of the Add calls matters: swapping two
    // fields generally changes the hash.
    void Mix(std::uint64_t v) { value ^= v + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2); }
    template <typename Integer>
    requires std::is_integral_v<Integer>
    void Add(Integer v) { Mix(static_cast<std::uint64_t>(v)); }
    // 0 and -0 compare equal, so they must hash alike.
    void Add(float f) {
        // Adding +0 turns -0 into +0 and leaves other numbers as they are. The bits are then
        // copied with memcpy, which avoids reading a float through an integer pointer.
        const float folded = f + 0.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &folded, sizeof bits);
        Mix(bits);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
};

}  // namespace

bool SameDrawCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
        case DrawCommand::Type::Image:
            // Textures are compared by pointer, so two assets holding the same picture count as
            // different. The quad and colour checks are shared with Fill through the fallthrough.
            if (a.texture != b.texture || !Same(a.uv, b.uv))
                return false;
            [[fallthrough]];
        case DrawCommand::Type::Fill:
            return a.quad == b.quad && a.color == b.color;
        case DrawCommand::Type::Text:
            // The run counts must match before the loop below, which indexes both lists by the
            // size of the first.
            if (a.runs.size() != b.runs.size() || !Same(a.style, b.style) || a.a != b.a ||
                a.b != b.b || a.c != b.c || a.d != b.d || a.tx != b.tx || a.ty != b.ty) {
                return false;
            }
            for (std::size_t i = 0; i < a.runs.size(); ++i) {
                if (!Same(a.runs[i], b.runs[i]))
                    return false;
            }
            return true;
        case DrawCommand::Type::PushClip:
            return a.clip == b.clip;
        case DrawCommand::Type::PopClip:
            return true;
    }
    return false;
}

// `upcoming` is left out because it changes no pixel, so lists that differ only there count as the
// same.
bool SameDrawList(const DrawList& a, const DrawList& b) {
    if (!(a.clearColor == b.clearColor) || a.commands.size() != b.commands.size())
        return false;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        if (!SameDrawCommand(a.commands[i], b.commands[i]))
            return false;
    }
    return true;
}

std::size_t HashDrawCommand(const DrawCommand& command) {
    Hasher h;
    h.Add(static_cast<std::size_t>(command.type));
    switch (command.type) {
        case DrawCommand::Type::Image:
            // The part of the picture in `uv` is not hashed: two parts of one texture on the same
            // quad collide, and SameDrawCommand tells them apart.
            h.Add(std::hash<const void*>()(command.texture.get()));
            [[fallthrough]];
        case DrawCommand::Type::Fill:
            for (const ScreenPoint& p : command.quad) {
                h.Add(p.x);
                h.Add(p.y);
            }
            h.Add(command.color);
            break;
        case DrawCommand::Type::Text:
            // Bold, outline, `b`, `c` and the runs' origins and underlines are left out, which
            // costs only collisions.
            h.Add(command.style.size);
            h.Add(command.tx);
            h.Add(command.ty);
            h.Add(command.a);
            h.Add(command.d);
            for (const TextRun& run : command.runs) {
                h.Add(std::hash<std::string>()(run.utf8));
                h.Add(run.color);
            }
            break;
        case DrawCommand::Type::PushClip:
            h.Add(command.clip.x);
            h.Add(command.clip.y);
            h.Add(command.clip.width);
            h.Add(command.clip.height);
            break;
        case DrawCommand::Type::PopClip:
            break;
    }
    // Where size_t has 32 bits, this keeps just the low half of the value.
    return h.value;
}

}  // namespace eng
