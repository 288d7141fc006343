#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace eng {

// The shortest decimal text that reads back as exactly `value`, in the form std::to_chars
// gives without a format ("0.1", "1e+20", "-3.5"): some standard libraries (WebAssembly's)
// have no floating-point to_chars. Non-finite values give "inf", "-inf" or "nan".
std::string ShortestNumberText(double value);
std::string ShortestNumberText(float value);

// Reads a whole decimal number ("12", "-0.5", "1e3"; no leading '+', spaces, hex, inf or nan)
// as std::from_chars does; false when the text is anything else or out of range.
bool ParseDecimal(std::string_view text, double& out);

// Reads a whole integer ("12", "-3"; no '+', spaces or trailing text); false when the text is
// anything else or does not fit `Int`.
template <typename Int>
bool ParseWhole(std::string_view text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

}  // namespace eng
