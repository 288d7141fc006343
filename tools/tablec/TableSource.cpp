/*
 * Parses the bracketed row format in a single pass over the lines. A header starts a new row, and
 * the field lines after it are appended to that row, each with its line number so that later
 * checks can point at it. Bad input is reported and skipped rather than ending the parse, so one
 * file can give several errors. List values stay plain strings until ParseIntList is called on
 * them.
 */
#include "tools/tablec/TableSource.h"

namespace tablec {

// Gives null when the row lacks the field. The pointer goes stale once another field is added to
// the row.
const SourceField* SourceRow::Find(std::string_view name) const {
    for (const SourceField& field : fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

int SourceRow::LineOf(std::string_view field) const {
    const SourceField* found = Find(field);
    return found != nullptr ? found->line : line;
}

std::vector<SourceRow> ParseTableSource(const SourceFile& file, Diagnostics& diagnostics) {
    std::vector<SourceRow> rows;
    // Set after a broken header so that its field lines are skipped silently instead of landing in
    // the row before it. The next good header clears it.
    bool inBrokenRow = false;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(file.text)) {
        ++lineNumber;
        // The cut is made wherever the '#' stands, so a value cannot contain one.
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        const Place place{file.path, lineNumber, {}, {}};
        if (line.front() == '[') {
            // A line that starts with '[' and ends with ']' has at least two characters, so size()
            // - 2 cannot wrap. "[ 12 ]" gives 12, while "[]" leaves an empty text that ParseInt
            // refuses.
            const std::optional<std::int32_t> id =
                line.back() == ']' ? ParseInt(Trim(line.substr(1, line.size() - 2))) : std::nullopt;
            if (!id) {
                diagnostics.Error(place, "row header \"" + std::string(line) +
                                             "\" is not [id] with a whole number");
                inBrokenRow = true;
                continue;
            }
            rows.push_back(SourceRow{*id, lineNumber, {}});
            inBrokenRow = false;
            continue;
        }
        if (inBrokenRow) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            diagnostics.Error(place, "line \"" + std::string(line) + "\" is not field = value");
            continue;
        }
        const std::string name(Trim(line.substr(0, equals)));
        if (rows.empty()) {
            diagnostics.Error(place, "field " + name + " comes before the first [id] row header");
            // One error stands for the whole run of fields before the first good header; the rest
            // are skipped like those of a broken row.
            inBrokenRow = true;
            continue;
        }
        SourceRow& row = rows.back();
        const Place fieldPlace{file.path, lineNumber, "row " + std::to_string(row.id), name};
        if (name.empty()) {
            diagnostics.Error(place, "line \"" + std::string(line) + "\" has no field name");
            continue;
        }
        if (const SourceField* earlier = row.Find(name)) {
            diagnostics.Error(fieldPlace,
                              "given twice (first on line " + std::to_string(earlier->line) + ")");
            continue;
        }
        // Only the first '=' splits the line, so "a = b=c" gives the value "b=c". An empty value
        // is kept as a field.
        row.fields.push_back(
            SourceField{name, std::string(Trim(line.substr(equals + 1))), lineNumber});
    }
    return rows;
}

std::optional<std::vector<std::int32_t>> ParseIntList(std::string_view value,
                                                      std::string& problem) {
    std::vector<std::int32_t> values;
    if (Trim(value).empty()) {
        return values;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        const std::string_view item =
            Trim(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
        const std::optional<std::int32_t> number = ParseInt(item);
        if (!number) {
            // The position counts from 1: "4, x, 6" fails at entry 2 with one number already read.
            problem = "entry " + std::to_string(values.size() + 1) + " \"" + std::string(item) +
                      "\" is not a whole number";
            return std::nullopt;
        }
        values.push_back(*number);
        if (comma == std::string_view::npos) {
            return values;
        }
        // After a trailing comma start equals the size of value, which substr allows. "4, 5,"
        // therefore reads an empty third item and reports entry 3.
        start = comma + 1;
    }
}

}  // namespace tablec
