/*
 * Joins a place and a message into one line, leaving out empty parts: "heroes.txt:12: row 601:
 * icon: message", or "heroes.txt: message" for a whole file.
 */
#include "tools/tablec/Diagnostics.h"

namespace tablec {

void Diagnostics::Error(const Place& place, std::string_view message) {
    std::string text(place.file);
    if (place.line > 0) {
        text += ':' + std::to_string(place.line);
    }
    text += ": ";
    if (!place.subject.empty()) {
        text += place.subject + ": ";
    }
    if (!place.field.empty()) {
        text += std::string(place.field) + ": ";
    }
    text += message;
    errors_.push_back(std::move(text));
}

}  // namespace tablec
