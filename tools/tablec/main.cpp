// tencards-tablec: compiles the readable table and text sources into the game's table blobs.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/tables/ThriftSerialize.h"
#include "tools/tablec/SourceFolder.h"
#include "tools/tablec/TableCompiler.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: tencards-tablec --tables DIR --texts DIR --out DIR\n"
    "Reads the *.txt table sources of --tables and the language text sources of --texts,\n"
    "checks them and writes HeroConfig_txtpkg.bytes, SceneConfig_txtpkg.bytes and\n"
    "LanguageConfig_txtpkg.bytes into --out. Nothing is written when a source has an error.\n";

struct Options {
    std::string tables;
    std::string texts;
    std::string out;
};

// Reads the arguments as pairs of name and value. An unknown name or a name without a value fails,
// a repeated option keeps its last value, and all three folders must end up non-empty.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* target = arg == "--tables"  ? &options.tables
                              : arg == "--texts" ? &options.texts
                              : arg == "--out"   ? &options.out
                                                 : nullptr;
        // The second test guards the step to the next argument below, which would otherwise run
        // past the last one.
        if (target == nullptr || i + 1 >= argc) {
            return false;
        }
        *target = argv[++i];
    }
    return !options.tables.empty() && !options.texts.empty() && !options.out.empty();
}

// Writes beside the target; the caller renames once every table is written.
bool WriteTemporary(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps the bytes free of newline translation, and trunc drops whatever an earlier
    // run left under this name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << path.string() << ": cannot write the file\n";
        return false;
    }
    return true;
}

// Writes all three tables or, as far as the file system allows, none of them.
bool WriteTables(const fs::path& dir, const tablec::CompiledTables& tables) {
    // All three tables are serialized before a file is touched, so an exception there leaves the
    // folder as it was.
    const std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> files{
        {dir / "HeroConfig_txtpkg.bytes", game::ThriftSerialize::Serialize(tables.hero)},
        {dir / "SceneConfig_txtpkg.bytes", game::ThriftSerialize::Serialize(tables.scene)},
        {dir / "LanguageConfig_txtpkg.bytes", game::ThriftSerialize::Serialize(tables.language)},
    };
    bool ok = true;
    for (const auto& [path, bytes] : files) {
        // After one failed write the short circuit skips the remaining ones. The ".tmp" name must
        // match the one built in the next loop.
        ok = ok && WriteTemporary(path.string() + ".tmp", bytes);
    }
    for (const auto& [path, bytes] : files) {
        const fs::path temporary = path.string() + ".tmp";
        std::error_code error;
        if (ok) {
            // The temporary lies in the target's own folder, so the rename stays within one
            // directory. If the second rename fails, the first table is already the new one and
            // the third keeps its old content.
            fs::rename(temporary, path, error);
            if (error) {
                std::cerr << path.string() << ": cannot write the file: " << error.message()
                          << '\n';
                ok = false;
            }
        }
        // Runs in every case. After a failure it clears the temporary away; after a good rename
        // there is nothing left to remove, which does not count as an error.
        fs::remove(temporary, error);
    }
    return ok;
}

}  // namespace

// The exit status is 2 for a bad command line, 1 when reading, compiling or writing fails, and 0
// once the three tables are in place.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    tablec::Sources sources;
    sources.tablesDir = options.tables;
    sources.textsDir = options.texts;
    // The pairs hold pointers, so each folder's files go straight into sources. The first folder
    // that cannot be read ends the run before anything is compiled.
    for (const auto& [dir, files] :
         {std::pair{&options.tables, &sources.tables}, std::pair{&options.texts, &sources.texts}}) {
        if (const std::optional<std::string> problem = tablec::ReadSourceFolder(*dir, *files)) {
            std::cerr << *problem << '\n';
            return 1;
        }
    }
    const tablec::CompileResult result = tablec::Compile(sources);
    if (!result.Ok()) {
        for (const std::string& error : result.errors) {
            std::cerr << error << '\n';
        }
        std::cerr << result.errors.size() << (result.errors.size() == 1 ? " error" : " errors")
                  << "; no tables written\n";
        return 1;
    }
    std::error_code error;
    // Done only after a compile without errors, so a bad source does not leave a new empty folder
    // behind. An existing folder makes the call return false without an error, which is why the
    // error code is tested instead.
    fs::create_directories(options.out, error);
    if (error) {
        std::cerr << options.out << ": cannot make the folder: " << error.message() << '\n';
        return 1;
    }
    return WriteTables(options.out, result.tables) ? 0 : 1;
}
