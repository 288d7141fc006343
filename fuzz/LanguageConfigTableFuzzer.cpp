/*
 * Runs each input through FuzzTable as an encoded LanguageConfigTable.
 */
#include "fuzz/TableFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::FuzzTable<game::LanguageConfigTable>(data, size);
}
