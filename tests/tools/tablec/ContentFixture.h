#pragma once

#include <map>
#include <string>

#include "tools/tablec/TableCompiler.h"

namespace tablec_test {

// A small valid set of sources, held as text by file name so a test can break one piece:
// the rows the game uses by number and every text it asks for, in all languages.
struct ContentFixture {
    ContentFixture();

    // The sources as the tool would read them from content/tables and content/texts.
    tablec::Sources Build() const;

    std::map<std::string, std::string> tables;
    std::map<std::string, std::string> texts;
};

// Removes the first line of `text` that starts with `start`.
void RemoveLine(std::string& text, const std::string& start);

}  // namespace tablec_test
