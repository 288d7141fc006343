#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/TableSource.h"

namespace tablec {

// How a source field name maps onto a generated record: its setter, whose parameter type
// says how the value is read (a whole number, a text, or a list of whole numbers).
template <class Record>
struct FieldSpec {
    std::string_view name;
    std::variant<void (Record::*)(std::int32_t), void (Record::*)(const std::string&),
                 void (Record::*)(const std::vector<std::int32_t>&)>
        set;
};

inline std::string RowSubject(std::int32_t id) {
    return "row " + std::to_string(id);
}

// Sets every field of `row` on `record`; unknown names and unreadable values are errors.
template <class Record>
void ApplyFields(std::span<const FieldSpec<Record>> specs, const SourceFile& file,
                 const SourceRow& row, Record& record, Diagnostics& diagnostics) {
    for (const SourceField& field : row.fields) {
        const Place place{file.path, field.line, RowSubject(row.id), field.name};
        const FieldSpec<Record>* spec = nullptr;
        for (const FieldSpec<Record>& candidate : specs) {
            if (candidate.name == field.name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            diagnostics.Error(place, field.name == "id" ? "the row id belongs in the [id] header"
                                                        : "unknown field");
            continue;
        }
        if (auto* setInt = std::get_if<void (Record::*)(std::int32_t)>(&spec->set)) {
            if (const std::optional<std::int32_t> value = ParseInt(field.value)) {
                (record.**setInt)(*value);
            } else {
                diagnostics.Error(place, "\"" + field.value + "\" is not a whole number");
            }
        } else if (auto* setText = std::get_if<void (Record::*)(const std::string&)>(&spec->set)) {
            (record.**setText)(field.value);
        } else {
            std::string problem;
            if (auto values = ParseIntList(field.value, problem)) {
                (record.*std::get<2>(spec->set))(*values);
            } else {
                diagnostics.Error(place, problem);
            }
        }
    }
}

}  // namespace tablec
