/*
 * Blends 32-bit pixels on the CPU into an ARGB8888 frame, for straight copies, fills and
 * parallelograms. Each public blend checks the formats, cuts the target to the clip and the frame,
 * and hands one row at a time to TintedRow or PlainRow. Those pick the AVX2 loop of eight pixels
 * or the loop the build has otherwise, SSE2 by fours or one by one. Leftover pixels go through the
 * one-pixel functions, so the vector and scalar arithmetic must stay equal to the byte. The only
 * state a caller can change is narrowRows. False means nothing was drawn; true also covers a
 * target with nothing visible.
 */
#include "engine/backends/sdl/SoftwareRendererBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace eng {
namespace {

// x / 255 rounded down, exact for every product of two bytes.
inline unsigned Div255(unsigned x) {
    // For 510 this is (510 + 1 + 1) >> 8 = 2, and for 254 it is 255 >> 8 = 0. The largest product,
    // 65025, makes the sum 65280, which still fits 16 bits; the vector versions rely on that.
    return (x + 1 + (x >> 8)) >> 8;
}

// One pixel; `RedAt` is the byte of the source's red (0 for RGBA32, 2 for ARGB8888).
template <int RedAt>
inline void BlendPixel(const std::uint8_t* s, std::uint8_t* d, const unsigned tint[4]) {
    // The tint comes in the frame's order: blue, green, red, alpha. With source alpha 128 and tint
    // alpha 128, alpha is 16384 / 255 = 64; a red of 200 under a full red tint becomes 200 * 64 /
    // 255 = 50.
    const unsigned alpha = Div255(s[3] * tint[3]);
    const unsigned red = Div255(Div255(s[RedAt] * tint[2]) * alpha);
    const unsigned green = Div255(Div255(s[1] * tint[1]) * alpha);
    const unsigned blue = Div255(Div255(s[2 - RedAt] * tint[0]) * alpha);
    const unsigned keep = 255 - alpha;
    // No sum passes 255, since a premultiplied colour is at most alpha and the frame's share at
    // most 255 - alpha. In the example above, a frame red of 100 keeps 191 * 100 / 255 = 74 and
    // ends at 124.
    d[0] = static_cast<std::uint8_t>(blue + Div255(keep * d[0]));
    d[1] = static_cast<std::uint8_t>(green + Div255(keep * d[1]));
    d[2] = static_cast<std::uint8_t>(red + Div255(keep * d[2]));
    d[3] = static_cast<std::uint8_t>(alpha + Div255(keep * d[3]));
}

inline void BlendPlainPixel(const std::uint8_t* s, std::uint8_t* d) {
    // Alpha 0 and 255 are taken out first because the shifts below are not exact for them: at 255
    // a source of 200 over black would give 51000 >> 8 = 199, and at 0 a frame alpha of 255 would
    // fall to 254.
    const unsigned alpha = s[3];
    if (alpha == 0)
        return;
    if (alpha == 255) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = 255;
        return;
    }
    // The colour weights add up to 256, so the shift by 8 is the whole division. Alpha 128 with
    // 200 over 100 gives (25600 + 12800) >> 8 = 150.
    const unsigned rest = 256 - alpha;
    d[0] = static_cast<std::uint8_t>((s[2] * alpha + d[0] * rest) >> 8);
    d[1] = static_cast<std::uint8_t>((s[1] * alpha + d[1] * rest) >> 8);
    d[2] = static_cast<std::uint8_t>((s[0] * alpha + d[2] * rest) >> 8);
    // Alpha is weighted by 255 - alpha, not by `rest`: 128 over an opaque frame gives 128 + (255 *
    // 127 >> 8) = 254.
    d[3] = static_cast<std::uint8_t>(alpha + ((d[3] * (255 - alpha)) >> 8));
}

#if defined(__SSE2__)
// Div255 on eight unsigned 16-bit lanes. The shifts must be the logical ones, as products above
// 32767 would count as negative in an arithmetic shift.
inline __m128i Div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes, in the frame's byte order (blue, green, red, alpha).
template <int RedAt>
inline __m128i BlendTwo(__m128i src, __m128i dst, __m128i tint) {
    // Swaps lanes 0 and 2 of each pixel, turning red, green, blue, alpha into the frame's order,
    // so the tint and the frame line up lane by lane. An ARGB8888 source already has that order.
    if (RedAt == 0)
        src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                                  _MM_SHUFFLE(3, 0, 1, 2));
    // The low 16 bits that mullo keeps are the whole product, as both factors are at most 255.
    const __m128i tinted = Div255(_mm_mullo_epi16(src, tint));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)),
                                              _MM_SHUFFLE(3, 3, 3, 3));
    // The alpha lane is not multiplied by itself.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Colour lanes are multiplied by alpha, the alpha lane by 255, which Div255 then takes back
    // out: 64 * 255 / 255 = 64. One multiply thus does what BlendPixel does channel by channel.
    const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, alpha),
                                    _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i premultiplied = Div255(_mm_mullo_epi16(tinted, by));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(keep, dst)));
}

// Two RGBA pixels over two frame pixels, untinted, in 16-bit lanes.
inline __m128i BlendPlainTwo(__m128i src, __m128i dst) {
    src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                              _MM_SHUFFLE(3, 0, 1, 2));
    // Copies each pixel's alpha into all four of its lanes, so colours and masks can be worked out
    // for whole pixels at once.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                              _MM_SHUFFLE(3, 3, 3, 3));
    // Below 65536 for every alpha but 255, which is taken from the source below.
    const __m128i colour = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src, alpha),
                      _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(256), alpha))),
        8);
    // The alpha lane has its own formula, the one BlendPlainPixel uses, and is merged in over the
    // colour result below.
    const __m128i kept = _mm_add_epi16(
        alpha, _mm_srli_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)), 8));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i out =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, kept));
    // Opaque pixels take the swapped source as it is; the formula above would turn 200 over black
    // into 199.
    const __m128i opaque = _mm_cmpeq_epi16(alpha, _mm_set1_epi16(255));
    out = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, out));
    // Clear pixels get the frame back untouched. Their colours would come out right anyway, but a
    // frame alpha of 255 would drop to 254.
    const __m128i clear = _mm_cmpeq_epi16(alpha, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, out));
}

// Blends `count` untinted RGBA pixels, four at a time while four remain. Zero or a negative count
// draws nothing.
void BlendPlainRow(const std::uint8_t* s, std::uint8_t* d, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low8 = _mm_set1_epi32(0xff);
    int i = 0;
    for (; i + 4 <= count; i += 4, s += 16, d += 16) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Most of a sprite is wholly clear or wholly opaque: four such pixels need no arithmetic.
        const __m128i alpha = _mm_and_si128(src, alphaBytes);
        // A set bit per byte means all four alphas compared equal to zero. The `continue` still
        // runs the loop's step, so both pointers move on by 16 bytes.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xffff) {
            // RGBA to the frame's BGRA: red and blue change places.
            const __m128i swapped =
                _mm_or_si128(_mm_and_si128(src, greenAlpha),
                             _mm_or_si128(_mm_slli_epi32(_mm_and_si128(src, low8), 16),
                                          _mm_and_si128(_mm_srli_epi32(src, 16), low8)));
            // Unaligned loads and stores are needed because a row can start at any pixel of a
            // surface.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), swapped);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i low =
            BlendPlainTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i high =
            BlendPlainTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        // Unpacking widened the bytes to 16 bits to leave room for the products; packing narrows
        // them back in the same order. Every lane is at most 255, so the saturation changes
        // nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
    }
    // At most three pixels remain here: a row of 10 takes two steps of four, then two single
    // pixels.
    for (; i < count; ++i, s += 4, d += 4)
        BlendPlainPixel(s, d);
}

template <int RedAt>
void BlendRow(const std::uint8_t* s, std::uint8_t* d, int count, const unsigned tint[4]) {
    const __m128i zero = _mm_setzero_si128();
    // The arguments run from the highest lane to the lowest, so tint[0], blue, lands in lane 0 of
    // each pixel, where the frame has its blue.
    const __m128i t = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                    static_cast<short>(tint[1]), static_cast<short>(tint[0]),
                                    static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                    static_cast<short>(tint[1]), static_cast<short>(tint[0]));
    // The tint is in the frame's order; a source in RGBA order is turned before it is used.
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4, s += 16, d += 16) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Four clear pixels leave the frame as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaBytes), zero)) == 0xffff)
            continue;
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // The frame is read only after the clear test. Skipping clear pixels saves work without
        // changing the result: with alpha 0 the blend gives 255 * d / 255 = d.
        const __m128i low =
            BlendTwo<RedAt>(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), t);
        const __m128i high =
            BlendTwo<RedAt>(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), t);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i, s += 4, d += 4)
        BlendPixel<RedAt>(s, d, tint);
}
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Tells the dispatchers below that the wide rows exist. The target attribute lets these functions
// use AVX2 while the rest of the file is built without it, so they may run only after HasWideRows
// has said yes.
#define TC_BLEND_WIDE 1
// The same rows eight pixels at a time where the processor has AVX2.

__attribute__((target("avx2"))) inline __m256i Div255Wide(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)),
                             8);
}

// Two pixels in 16-bit lanes, in the frame's byte order (blue, green, red, alpha).
template <int RedAt>
__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i src, __m256i dst, __m256i tint) {
    // The shuffles work within each 128-bit half, two pixels in each, so the patterns are those of
    // BlendTwo and the register holds four pixels.
    if (RedAt == 0)
        src = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                                     _MM_SHUFFLE(3, 0, 1, 2));
    const __m256i tinted = Div255Wide(_mm256_mullo_epi16(src, tint));
    const __m256i alpha = _mm256_shufflehi_epi16(
        _mm256_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // The alpha lane is not multiplied by itself.
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    // As in BlendTwo, 255 in the alpha lane makes the second multiply leave alpha unchanged.
    const __m256i by = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, alpha),
                                       _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    const __m256i premultiplied = Div255Wide(_mm256_mullo_epi16(tinted, by));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return _mm256_add_epi16(premultiplied, Div255Wide(_mm256_mullo_epi16(keep, dst)));
}

// Two RGBA pixels over two frame pixels, untinted, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i BlendPlainEight(__m256i src, __m256i dst) {
    // The steps and masks are those of BlendPlainTwo on four pixels; a change to one has to be
    // made in the other and in BlendPlainPixel too, or the result would depend on the processor.
    src = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                                 _MM_SHUFFLE(3, 0, 1, 2));
    const __m256i alpha = _mm256_shufflehi_epi16(
        _mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // Below 65536 for every alpha but 255, which is taken from the source below.
    const __m256i colour = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(src, alpha),
                         _mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(256), alpha))),
        8);
    const __m256i kept = _mm256_add_epi16(
        alpha, _mm256_srli_epi16(
                   _mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)), 8));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    __m256i out = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, colour),
                                  _mm256_and_si256(alphaLanes, kept));
    const __m256i opaque = _mm256_cmpeq_epi16(alpha, _mm256_set1_epi16(255));
    out = _mm256_or_si256(_mm256_and_si256(opaque, src), _mm256_andnot_si256(opaque, out));
    const __m256i clear = _mm256_cmpeq_epi16(alpha, _mm256_setzero_si256());
    return _mm256_or_si256(_mm256_and_si256(clear, dst), _mm256_andnot_si256(clear, out));
}

// BlendPlainRow with eight pixels to a step. It must be reached only through a check for AVX2, as
// on an older processor its instructions would fault.
__attribute__((target("avx2"))) void BlendPlainRowWide(const std::uint8_t* s, std::uint8_t* d,
                                                       int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i greenAlpha = _mm256_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m256i low8 = _mm256_set1_epi32(0xff);
    int i = 0;
    for (; i + 8 <= count; i += 8, s += 32, d += 32) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        // Most of a sprite is wholly clear or wholly opaque: four such pixels need no arithmetic.
        const __m256i alpha = _mm256_and_si256(src, alphaBytes);
        // The mask has 32 bits, one per byte, so all eight alphas matching reads as -1 in a signed
        // int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) == -1)
            continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBytes)) == -1) {
            // RGBA to the frame's BGRA: red and blue change places.
            const __m256i swapped = _mm256_or_si256(
                _mm256_and_si256(src, greenAlpha),
                _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(src, low8), 16),
                                _mm256_and_si256(_mm256_srli_epi32(src, 16), low8)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), swapped);
            continue;
        }
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i low =
            BlendPlainEight(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
        const __m256i high =
            BlendPlainEight(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
        // Unpack and pack both work inside each 128-bit half, so the pixels return to their own
        // places and no permute across the halves is needed.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(low, high));
    }
    // Up to seven pixels remain, and they take the scalar path.
    for (; i < count; ++i, s += 4, d += 4)
        BlendPlainPixel(s, d);
}

template <int RedAt>
__attribute__((target("avx2"))) void BlendRowWide(const std::uint8_t* s, std::uint8_t* d, int count,
                                                  const unsigned tint[4]) {
    const __m256i zero = _mm256_setzero_si256();
    // The four lanes of the tint are repeated for four pixels, lowest lane last in the list, as in
    // BlendRow.
    const __m256i t = _mm256_set_epi16(
        static_cast<short>(tint[3]), static_cast<short>(tint[2]), static_cast<short>(tint[1]),
        static_cast<short>(tint[0]), static_cast<short>(tint[3]), static_cast<short>(tint[2]),
        static_cast<short>(tint[1]), static_cast<short>(tint[0]), static_cast<short>(tint[3]),
        static_cast<short>(tint[2]), static_cast<short>(tint[1]), static_cast<short>(tint[0]),
        static_cast<short>(tint[3]), static_cast<short>(tint[2]), static_cast<short>(tint[1]),
        static_cast<short>(tint[0]));
    // The tint is in the frame's order; a source in RGBA order is turned before it is used.
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8, s += 32, d += 32) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        // Four clear pixels leave the frame as it is.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alphaBytes), zero)) == -1)
            continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i low =
            BlendEight<RedAt>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), t);
        const __m256i high =
            BlendEight<RedAt>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), t);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(low, high));
    }
    for (; i < count; ++i, s += 4, d += 4)
        BlendPixel<RedAt>(s, d, tint);
}
#endif
#else
// Without SSE2 the rows go pixel by pixel, under the same names and signatures, so the dispatchers
// below need no other change.
template <int RedAt>
void BlendRow(const std::uint8_t* s, std::uint8_t* d, int count, const unsigned tint[4]) {
    for (int i = 0; i < count; ++i, s += 4, d += 4)
        BlendPixel<RedAt>(s, d, tint);
}
void BlendPlainRow(const std::uint8_t* s, std::uint8_t* d, int count) {
    for (int i = 0; i < count; ++i, s += 4, d += 4)
        BlendPlainPixel(s, d);
}
#endif

// Set through UseNarrowBlendRows and read again for each row, so a change takes effect from the
// next row on.
bool narrowRows = false;

#if defined(TC_BLEND_WIDE)
bool HasWideRows() {
    // The processor is asked once, on the first call; the answer cannot change while the program
    // runs, unlike narrowRows.
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && !narrowRows;
}
#endif

// Picks the row loop for a tinted blend. `RedAt` follows the source format, so the byte order is
// settled at compile time and not tested per pixel.
template <int RedAt>
void TintedRow(const std::uint8_t* s, std::uint8_t* d, int count, const unsigned tint[4]) {
#if defined(TC_BLEND_WIDE)
    if (HasWideRows())
        return BlendRowWide<RedAt>(s, d, count, tint);
#endif
    BlendRow<RedAt>(s, d, count, tint);
}

void PlainRow(const std::uint8_t* s, std::uint8_t* d, int count) {
#if defined(TC_BLEND_WIDE)
    if (HasWideRows())
        return BlendPlainRowWide(s, d, count);
#endif
    BlendPlainRow(s, d, count);
}

// Where `part` of a source placed at (x, y) lands in `dst` inside `clip`.
struct Span {
    // Half-open: x1 and y1 are the first column and row outside, so x1 - x0 is the number of
    // pixels.
    int x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The latest start and the earliest end win. A part 64 wide at x = -10, with clip and frame both
// from 0 to 800, gives x0 = 0 and x1 = 54.
Span Landing(const SDL_Rect& part, const SDL_Surface& dst, int x, int y, const SDL_Rect& clip) {
    return {std::max({x, clip.x, 0}), std::max({y, clip.y, 0}),
            std::min({x + part.w, clip.x + clip.w, dst.w}),
            std::min({y + part.h, clip.y + clip.h, dst.h})};
}

}  // namespace

// Has an effect only in builds that hold the AVX2 rows.
void UseNarrowBlendRows(bool narrow) {
    narrowRows = narrow;
}

bool BlendTinted(const SDL_Surface& src, const SDL_Rect& part, SDL_Surface& dst, int x, int y,
                 const SDL_Rect& clip, SDL_Color tint) {
    // ARGB8888 names a 32-bit value, so its bytes lie as blue, green, red, alpha only on a
    // little-endian machine. The row functions count on that layout, hence the byte order test.
    const Uint32 from = src.format->format;
    if ((from != SDL_PIXELFORMAT_RGBA32 && from != SDL_PIXELFORMAT_ARGB8888) ||
        dst.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return false;
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255)
        return false;
    // What of the part lands inside the clip and the frame.
    const int x0 = std::max({x, clip.x, 0});
    // Only the clip and the frame limit the copy, not the source's size, so the caller has to pass
    // a part that lies inside `src`.
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + part.w, clip.x + clip.w, dst.w});
    const int y1 = std::min({y + part.h, clip.y + clip.h, dst.h});
    // Nothing visible still counts as handled, which keeps false for the cases this function does
    // not take.
    if (x1 <= x0 || y1 <= y0)
        return true;
    // SDL_Color is turned into the frame's byte order, which the row functions expect.
    const unsigned t[4] = {tint.b, tint.g, tint.r, tint.a};
    const int count = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        // The source start moves by as much as was cut off: at x = -10 with x0 = 0 it begins 10
        // columns into the part. Neither offset from the part's corner is negative, as x0 >= x and
        // row >= y. Pixels are read and written directly, so a surface that needs locking must
        // already be locked.
        const auto* s = static_cast<const std::uint8_t*>(src.pixels) +
                        static_cast<std::size_t>(part.y + row - y) * src.pitch +
                        static_cast<std::size_t>(part.x + x0 - x) * 4;
        auto* d = static_cast<std::uint8_t*>(dst.pixels) +
                  static_cast<std::size_t>(row) * dst.pitch + static_cast<std::size_t>(x0) * 4;
        if (from == SDL_PIXELFORMAT_RGBA32)
            TintedRow<0>(s, d, count, t);
        else
            TintedRow<2>(s, d, count, t);
    }
    return true;
}

bool BlendUntinted(const SDL_Surface& src, const SDL_Rect& part, SDL_Surface& dst, int x, int y,
                   const SDL_Rect& clip) {
    if (src.format->format != SDL_PIXELFORMAT_RGBA32 ||
        dst.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return false;
    // An empty span needs no test of its own: without height the loop does not start, and without
    // width PlainRow gets a count of zero or less and draws nothing.
    const Span span = Landing(part, dst, x, y, clip);
    for (int row = span.y0; row < span.y1; ++row) {
        const auto* s = static_cast<const std::uint8_t*>(src.pixels) +
                        static_cast<std::size_t>(part.y + row - y) * src.pitch +
                        static_cast<std::size_t>(part.x + span.x0 - x) * 4;
        auto* d = static_cast<std::uint8_t*>(dst.pixels) +
                  static_cast<std::size_t>(row) * dst.pitch + static_cast<std::size_t>(span.x0) * 4;
        PlainRow(s, d, span.x1 - span.x0);
    }
    return true;
}

bool BlendFill(SDL_Surface& dst, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color) {
    if (dst.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return false;
    const int x0 = std::max({rect.x, clip.x, 0});
    const int y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, dst.w});
    const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, dst.h});
    if (x1 <= x0 || y1 <= y0)
        return true;
    // A white opaque source tinted by the colour is the colour itself.
    const std::vector<std::uint32_t> white(static_cast<std::size_t>(x1 - x0), 0xffffffffu);
    // The tint carries the whole colour: 255 * c / 255 = c for each channel, after which the blend
    // multiplies by alpha. Red 255 at alpha 128 over black thus leaves red 128.
    const unsigned t[4] = {color.b, color.g, color.r, color.a};
    for (int row = y0; row < y1; ++row) {
        auto* d = static_cast<std::uint8_t*>(dst.pixels) +
                  static_cast<std::size_t>(row) * dst.pitch + static_cast<std::size_t>(x0) * 4;
        // One white row serves every line, as the row functions only read their source. With all
        // bytes alike its channel order does not matter; 2 just spares the swap.
        TintedRow<2>(reinterpret_cast<const std::uint8_t*>(white.data()), d, x1 - x0, t);
    }
    return true;
}

bool BlendMapped(const SDL_Surface& src, const SDL_Rect& part, const SDL_FPoint quad[4],
                 SDL_Surface& dst, const SDL_Rect& clip, SDL_Color tint, bool opaque) {
    const Uint32 from = src.format->format;
    if ((from != SDL_PIXELFORMAT_RGBA32 && from != SDL_PIXELFORMAT_ARGB8888) ||
        dst.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN)
        return false;
    // The sizes are divisors below, and the part must lie within the source because samples are
    // read from it without a further check.
    if (part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > src.w ||
        part.y + part.h > src.h)
        return false;
    // The frame point of source pixel (u, v) is corner + u * across + v * down.
    const double x0 = quad[0].x, y0 = quad[0].y;
    const double acrossX = (quad[1].x - x0) / part.w, acrossY = (quad[1].y - y0) / part.w;
    const double downX = (quad[3].x - x0) / part.h, downY = (quad[3].y - y0) / part.h;
    // In a parallelogram the fourth corner follows from the other three, so quad[2] serves only as
    // a check, with 0.01 of a pixel allowed for rounding. Other shapes would need more than the
    // linear mapping used here.
    const double farX = double{quad[1].x} + quad[3].x - x0;
    const double farY = double{quad[1].y} + quad[3].y - y0;
    if (!std::isfinite(farX) || !std::isfinite(farY) || std::fabs(farX - quad[2].x) > 0.01 ||
        std::fabs(farY - quad[2].y) > 0.01)
        return false;
    // The area in the frame that one source pixel covers, signed by orientation. Near zero the
    // quad is a line or a point: it has no area to draw, and dividing by it would blow up. The
    // negated test also catches NaN.
    const double det = acrossX * downY - acrossY * downX;
    if (!(std::fabs(det) > 1e-9))
        return true;
    // The inverse: source coordinates of a frame point.
    const double uPerX = downY / det, uPerY = -downX / det;
    const double vPerX = -acrossY / det, vPerY = acrossX / det;
    const double minX = std::min({x0, double{quad[1].x}, double{quad[2].x}, double{quad[3].x}});
    const double maxX = std::max({x0, double{quad[1].x}, double{quad[2].x}, double{quad[3].x}});
    const double minY = std::min({y0, double{quad[1].y}, double{quad[2].y}, double{quad[3].y}});
    const double maxY = std::max({y0, double{quad[1].y}, double{quad[2].y}, double{quad[3].y}});
    // The bounding box of the quad, cut to clip and frame. Holding the left edge at -1e7 and the
    // right edge at 1e7 keeps quads that reach far outside within the range of int.
    const int left = std::max({clip.x, 0, static_cast<int>(std::floor(std::max(minX, -1e7)))});
    const int right =
        std::min({clip.x + clip.w, dst.w, static_cast<int>(std::ceil(std::min(maxX, 1e7))) + 1});
    const int top = std::max({clip.y, 0, static_cast<int>(std::floor(std::max(minY, -1e7)))});
    const int bottom =
        std::min({clip.y + clip.h, dst.h, static_cast<int>(std::ceil(std::min(maxY, 1e7))) + 1});
    if (right <= left || bottom <= top)
        return true;
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const unsigned t[4] = {tint.b, tint.g, tint.r, tint.a};
    // Holds one sampled row and is reused for each line. A run never leaves left to right, so this
    // width is enough.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        // Sampling happens at pixel centres, hence the 0.5, measured from the quad's first corner.
        const double cy = y + 0.5 - y0;
        // Where on the row the centres map inside, found with a pixel to spare each way; each
        // pixel there is then tested as it is sampled.
        double runFrom = left, runTo = right;
        // Narrows the run to where one source coordinate, perX * cx + base, lies between 0 and
        // `size`. It is called once for u and once for v, and the run left over satisfies both.
        const auto within = [&](double perX, double base, int size) {
            // The coordinate is the same along the whole row, so the row is either all in or all
            // out. Emptying the run is final, since later steps can only raise runFrom or lower
            // runTo.
            if (perX == 0.0) {
                if (base < 0.0 || base >= size)
                    runTo = runFrom;
                return;
            }
            // Solves for the frame x where the coordinate reaches 0 and `size`. With perX 0.5,
            // base 0, size 100 and x0 = 10 that is 9.5 and 209.5, widened to 8 and 211; the pixels
            // really inside are 10 to 209.
            double a = (0.0 - base) / perX + x0 - 0.5;
            double b = (size - base) / perX + x0 - 0.5;
            // A negative perX, as in a mirrored or turned quad, makes the coordinate fall along
            // the row, so the ends come out reversed.
            if (a > b)
                std::swap(a, b);
            runFrom = std::max(runFrom, std::floor(a) - 1.0);
            runTo = std::min(runTo, std::ceil(b) + 1.0);
        };
        within(uPerX, uPerY * cy, part.w);
        within(vPerX, vPerY * cy, part.h);
        if (!(runTo > runFrom))
            continue;
        // Pixels are taken wherever their centre maps inside the part; on a row those are one run.
        int first = -1, last = -1;
        // Both ends lie between left and right by now, so they fit an int.
        for (int x = static_cast<int>(runFrom); x < static_cast<int>(runTo); ++x) {
            // Worked out afresh from x instead of by adding steps, so a pixel samples the same
            // source point wherever the clip makes the run begin.
            const double cx = x + 0.5 - x0;
            const double u = uPerX * cx + uPerY * cy;
            const double v = vPerX * cx + vPerY * cy;
            if (u < 0.0 || v < 0.0 || u >= part.w || v >= part.h) {
                // The quad is convex, so once the run has been left no later pixel on this row can
                // be inside.
                if (first >= 0)
                    break;
                continue;
            }
            if (first < 0)
                first = x;
            last = x;
            const int iu = std::min(static_cast<int>(u), part.w - 1);
            const int iv = std::min(static_cast<int>(v), part.h - 1);
            const auto* pixel = static_cast<const std::uint8_t*>(src.pixels) +
                                static_cast<std::size_t>(part.y + iv) * src.pitch +
                                static_cast<std::size_t>(part.x + iu) * 4;
            // Stored from index 0 at the first pixel inside, still in the source's byte order; the
            // blend below does any swap.
            std::memcpy(&row[static_cast<std::size_t>(x - first)], pixel, 4);
        }
        if (first < 0)
            continue;
        const int count = last - first + 1;
        const auto* s = reinterpret_cast<const std::uint8_t*>(row.data());
        auto* d = static_cast<std::uint8_t*>(dst.pixels) + static_cast<std::size_t>(y) * dst.pitch +
                  static_cast<std::size_t>(first) * 4;
        // Copying is right only when the source has the frame's format and the caller vouches
        // through `opaque` that it has no transparency, as alpha is not looked at. An untinted
        // ARGB8888 source that is not opaque goes to TintedRow, where a tint of 255 changes
        // nothing. For RGBA32 `opaque` is not consulted, as PlainRow replaces pixels of alpha 255
        // by itself.
        if (white && opaque && from == SDL_PIXELFORMAT_ARGB8888)
            std::memcpy(d, s, static_cast<std::size_t>(count) * 4);
        else if (white && from == SDL_PIXELFORMAT_RGBA32)
            PlainRow(s, d, count);
        else if (from == SDL_PIXELFORMAT_RGBA32)
            TintedRow<0>(s, d, count, t);
        else
            TintedRow<2>(s, d, count, t);
    }
    return true;
}

}  // namespace eng
