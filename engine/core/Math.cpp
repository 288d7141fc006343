/*
 * Converts colours between hex text, bytes and floats, and builds, combines and inverts affine
 * matrices. Angles enter in degrees and are turned to radians in TRS, before the single-axis
 * rotations are built. Matrices act on column vectors, so in a product the right-hand factor
 * applies first.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace eng {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int ToByte(float v) {
    const float clamped = std::fmin(1.0f, std::fmax(0.0f, v));
    return static_cast<int>(std::lround(clamped * 255.0f));
}

Mat4 RotationZ(float radians) {
    Mat4 r;
    r.m[0][0] = std::cos(radians);
    r.m[0][1] = -std::sin(radians);
    r.m[1][0] = std::sin(radians);
    r.m[1][1] = std::cos(radians);
    return r;
}

Mat4 RotationX(float radians) {
    Mat4 r;
    r.m[1][1] = std::cos(radians);
    r.m[1][2] = -std::sin(radians);
    r.m[2][1] = std::sin(radians);
    r.m[2][2] = std::cos(radians);
    return r;
}

Mat4 RotationY(float radians) {
    Mat4 r;
    r.m[0][0] = std::cos(radians);
    r.m[0][2] = std::sin(radians);
    r.m[2][0] = -std::sin(radians);
    r.m[2][2] = std::cos(radians);
    return r;
}

}  // namespace

Color Color::FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    // Alpha stays 255 when only six digits are given: "#ff8000" fills 255, 128, 0 and leaves 255.
    // The length is even by now, so hex[i + 1] exists.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHex() const {
    char buffer[16];
    // Compares the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) is left out as well.
    if (ToByte(a) == 255) {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", ToByte(r), ToByte(g), ToByte(b));
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", ToByte(r), ToByte(g), ToByte(b),
                      ToByte(a));
    }
    return buffer;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            out.m[i][j] = sum;
        }
    }
    return out;
}

Mat4 Mat4::TRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;
    Mat4 s;
    s.m[0][0] = scale.x;
    s.m[1][1] = scale.y;
    s.m[2][2] = scale.z;
    // Euler order z, then x, then y: the rotation is Y * X * Z applied to column vectors.
    const Mat4 rotation = RotationY(eulerDegrees.y * kToRadians) *
                          RotationX(eulerDegrees.x * kToRadians) *
                          RotationZ(eulerDegrees.z * kToRadians);
    Mat4 out = rotation * s;
    // Filling the last column equals multiplying by a translation from the left. With scale 2, a
    // 90 degree turn about z and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then
    // (0, 2, 0), then (5, 2, 0).
    out.m[0][3] = position.x;
    out.m[1][3] = position.y;
    out.m[2][3] = position.z;
    return out;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Mat4 Mat4::InverseAffine() const {
    const auto& a = m;
    const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                      a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                      a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // For a TRS matrix the determinant is the product of the scales, so a zero scale on one axis
    // ends here, and so does a uniform scale of 0.00001 (about 1e-15).
    if (std::fabs(det) < 1e-12f)
        return Identity();
    const float inv = 1.0f / det;
    Mat4 out;
    // Transposed cofactors over the determinant invert the upper 3x3 part.
    out.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    out.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    out.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    out.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    out.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    out.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    out.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    out.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    out.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    for (int i = 0; i < 3; ++i) {
        // The old translation goes through the inverted 3x3 part and is negated: 2x + 4 inverts to
        // 0.5x - 2, where -2 is -(0.5 * 4).
        out.m[i][3] = -(out.m[i][0] * a[0][3] + out.m[i][1] * a[1][3] + out.m[i][2] * a[2][3]);
    }
    return out;
}

}  // namespace eng
