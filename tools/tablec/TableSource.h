#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/SourceText.h"

namespace tablec {

struct SourceField {
    std::string name;
    std::string value;
    int line = 0;
};

// One row of a table source: "[id]" followed by "field = value" lines.
struct SourceRow {
    std::int32_t id = 0;
    int line = 0;
    std::vector<SourceField> fields;

    const SourceField* Find(std::string_view name) const;
    // The line of `field`, or of the row header when the row does not give it.
    int LineOf(std::string_view field) const;
};

// Reads the rows of a table source. A '#' starts a comment; blank lines are ignored.
// Rows whose header is broken are dropped after the error is reported.
std::vector<SourceRow> ParseTableSource(const SourceFile& file, Diagnostics& diagnostics);

// A list value: whole numbers separated by commas; an empty value is an empty list.
// Reports the first bad element and gives nothing then.
std::optional<std::vector<std::int32_t>> ParseIntList(std::string_view value, std::string& problem);

}  // namespace tablec
