#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

struct Decimal {
    std::string digits;  // significant digits, no leading or trailing zeros ("15" for 1.5e3)
    int exponent = 0;    // of the first digit: value = 0.d1d2... * 10^(exponent + 1)
};

// The fewest significant digits that read back as `value`, found by printing with rising
// precision; `reads` converts text to the value's own type.
template <typename Reads>
Decimal ShortestDigits(double value, int maxDigits, Reads reads) {
    char buffer[64];
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        if (!reads(buffer) && precision < maxDigits)
            continue;
        Decimal d;
        const char* p = buffer;
        for (; *p && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9')
                d.digits += *p;
        }
        d.exponent = std::atoi(p + 1);
        while (d.digits.size() > 1 && d.digits.back() == '0')
            d.digits.pop_back();
        return d;
    }
    return {"0", 0};
}

std::string Fixed(const Decimal& d, double magnitude) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    // A whole number is written with all its digits, as it is exactly, not padded with zeros.
    if (d.exponent + 1 >= count) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
}

std::string Scientific(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        out += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return out + exponent;
}

template <typename Reads>
std::string Shortest(double value, int maxDigits, Reads reads) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0.0)
        return sign + "0";
    const Decimal d = ShortestDigits(std::fabs(value), maxDigits, reads);
    std::string fixed = Fixed(d, std::fabs(value));
    std::string scientific = Scientific(d);
    // As to_chars: the shorter form, fixed on a tie.
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace

std::string ShortestNumberText(double value) {
    const double magnitude = std::fabs(value);
    return Shortest(value, 17, [magnitude](const char* text) {
        return std::strtod(text, nullptr) == magnitude;
    });
}

std::string ShortestNumberText(float value) {
    const float magnitude = std::fabs(value);
    return Shortest(value, 9, [magnitude](const char* text) {
        return std::strtof(text, nullptr) == magnitude;
    });
}

bool ParseDecimal(std::string_view text, double& out) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        digits = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            digits = true;
    }
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        bool exponentDigits = false;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            exponentDigits = true;
        // As from_chars: an "e" without digits is not part of the number.
        if (exponentDigits)
            i = j;
    }
    if (i != text.size())
        return false;
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0.0))
        return false;
    out = value;
    return true;
}

}  // namespace eng
