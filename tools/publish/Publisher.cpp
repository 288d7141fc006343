/*
 * Builds a complete update folder in memory and then puts it on disk in one move. Publish first
 * lets CompileTables and ReadResources fill two maps of name to bytes, both adding to one error
 * list, and stops if that list is not empty. It then turns the maps into a list of output files
 * through ListOf, Gzip and Zip; the last two throw on a library failure, while the disk is still
 * untouched. Finally WriteFile fills a staging folder beside the target, which is renamed to the
 * requested path.
 */
#include "tools/publish/Publisher.h"

#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "game/tables/ThriftSerialize.h"
#include "game/update/InstallGate.h"
#include "game/update/Md5.h"
#include "game/update/VersionList.h"
#include "tools/tablec/SourceFolder.h"
#include "tools/tablec/TableCompiler.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResourceList = "Version/ResourceData.bytes";

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string Gzip(const std::string& text) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib format.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start compressing");
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH has room to reach the end of the stream.
    std::string packed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // The stream is released before the status is judged, so the throw below does not leak zlib's
    // memory.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("zlib cannot compress");
    return packed;
}

// A zip archive of `files` (name to bytes), each a regular file readable by all.
std::string Zip(const std::map<std::string, std::string>& files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw std::runtime_error("libzip cannot make a buffer");
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);
    // The archive frees its source on close; the extra reference keeps the bytes readable.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("libzip cannot make an archive");
    std::unique_ptr<zip_t, decltype(&zip_discard)> discard(archive, &zip_discard);
    for (const auto& [name, bytes] : files) {
        // The source only points at the map's bytes, and libzip reads them in zip_close, so
        // `files` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("libzip cannot add " + name + ": " + zip_strerror(archive));
        }
        // The upper 16 bits of the attributes hold the Unix mode: S_IFREG | 0644 is 0x81A4, so the
        // stored value is 0x81A40000.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                         ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16);
    }
    // zip_close writes the archive and frees it on success, so the guard gives it up first;
    // otherwise zip_discard would free it again.
    if (zip_close(discard.release()) != 0)
        throw std::runtime_error("libzip cannot write the archive");
    if (zip_source_open(buffer) != 0)
        throw std::runtime_error("libzip cannot read the archive back");
    std::string out;
    char chunk[1 << 14];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
        out.append(chunk, static_cast<std::size_t>(got));
    zip_source_close(buffer);
    return out;
}

void CompileTables(const PublishOptions& options, std::map<std::string, std::string>& out,
                   std::vector<std::string>& errors) {
    tablec::Sources sources;
    sources.tablesDir = (fs::path(options.content) / "tables").string();
    sources.textsDir = (fs::path(options.content) / "texts").string();
    for (const auto& [dir, files] : {std::pair{&sources.tablesDir, &sources.tables},
                                     std::pair{&sources.textsDir, &sources.texts}}) {
        if (const auto problem = tablec::ReadSourceFolder(*dir, *files)) {
            errors.push_back(*problem);
            return;
        }
    }
    const tablec::CompileResult compiled = tablec::Compile(sources);
    if (!compiled.Ok()) {
        errors.insert(errors.end(), compiled.errors.begin(), compiled.errors.end());
        return;
    }
    out["HeroConfig_txtpkg.bytes"] = Text(game::ThriftSerialize::Serialize(compiled.tables.hero));
    out["SceneConfig_txtpkg.bytes"] = Text(game::ThriftSerialize::Serialize(compiled.tables.scene));
    out["LanguageConfig_txtpkg.bytes"] =
        Text(game::ThriftSerialize::Serialize(compiled.tables.language));
}

// The files below `dir`, by their path relative to it with "/" between parts.
void ReadResources(const std::string& dir, std::map<std::string, std::string>& out,
                   std::vector<std::string>& errors) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": not a folder");
        return;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory())
            continue;
        const std::string name = fs::relative(it->path(), dir).generic_string();
        if (!it->is_regular_file()) {
            errors.push_back(it->path().string() + ": not a regular file");
            continue;
        }
        // A name must pass both routes even when no version archive is made. The break leaves just
        // the route loop, so a refused name is reported once and its file is still read.
        for (const game::EUpdateRoute route :
             {game::EUpdateRoute::ResourceList, game::EUpdateRoute::Archive}) {
            if (const std::string why = game::WhyNotInstallable(name, route); !why.empty()) {
                errors.push_back(it->path().string() + ": the game would refuse \"" + name +
                                 "\": " + why);
                break;
            }
        }
        std::string bytes;
        std::string why;
        if (!eng::ReadWholeFile(it->path().string(), bytes, &why)) {
            errors.push_back(why);
            continue;
        }
        out[name] = std::move(bytes);
    }
    // A failed increment sets `ec` and ends the loop like a normal finish, so this check is what
    // tells a partial listing from a full one.
    if (ec)
        errors.push_back(dir + ": cannot list the folder: " + ec.message());
}

// Hashes are taken over the uncompressed bytes and names carry no ".gz", so the resource list
// describes the files as they are after unpacking.
std::string ListOf(const std::map<std::string, std::string>& files) {
    game::VersionMap list;
    for (const auto& [name, bytes] : files)
        list[name] = game::Md5Hex(bytes);
    return game::FormatVersionList(list);
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::vector<std::string>& errors) {
    std::error_code ec;
    // Names may hold subfolders, and the first file written also creates the staging folder. An
    // error here needs no report of its own because opening the file then fails.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the stream must be tested after it to notice a full
    // disk.
    out.close();
    if (!out) {
        errors.push_back(path.string() + ": cannot write the file");
        return false;
    }
    return true;
}

}  // namespace

PublishResult Publish(const PublishOptions& options) {
    PublishResult result;
    if (options.version < 0)
        result.errors.push_back("the version must be 0 or more, not " +
                                std::to_string(options.version));
    std::map<std::string, std::string> tables;
    CompileTables(options, tables, result.errors);
    std::map<std::string, std::string> resources;
    if (!options.resources.empty())
        ReadResources(options.resources, resources, result.errors);
    if (options.version > 0 && resources.empty())
        result.errors.push_back("a version archive needs resource files (--resources)");
    if (!result.Ok())
        return result;

    // What goes into the folder, relative name to bytes, in writing order.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [name, bytes] : tables)
        files.emplace_back(name, bytes);
    files.emplace_back("md5_list.txt", ListOf(tables));
    for (const auto& [name, bytes] : resources)
        files.emplace_back(name + ".gz", Gzip(bytes));
    files.emplace_back(std::string(kResourceList) + ".gz", Gzip(ListOf(resources)));
    // Version 0 gives {"ret":0,"version":0}; version 7 gives {"ret":0,"version":7,"url":"7.zip"}.
    std::string version = "{\"ret\":0,\"version\":" + std::to_string(options.version);
    if (options.version > 0) {
        const std::string archive = std::to_string(options.version) + ".zip";
        files.emplace_back(archive, Zip(resources));
        version += ",\"url\":\"" + archive + "\"";
    }
    files.emplace_back("version.txt", version + "}");

    const fs::path out = fs::absolute(options.out);
    std::error_code ec;
    if (fs::exists(out, ec) && !fs::is_empty(out, ec)) {
        result.errors.push_back(options.out + ": the folder is not empty; publish into a new one");
        return result;
    }
    // For "/srv/upd" the staging folder is "/srv/.upd.publishing"; sharing the parent normally
    // keeps the rename within one file system.
    const fs::path staging = out.parent_path() / ("." + out.filename().string() + ".publishing");
    // Leftovers of an interrupted run would otherwise be renamed into place with the new files.
    fs::remove_all(staging, ec);
    for (const auto& [name, bytes] : files) {
        if (!WriteFile(staging / name, bytes, result.errors))
            break;
        result.written.push_back(name);
    }
    if (result.Ok()) {
        // fs::remove deletes a folder only when it is empty, so existing content is not lost here.
        // The rename then overwrites `ec`, so the move alone decides success.
        fs::remove(out, ec);
        fs::rename(staging, out, ec);
        if (ec)
            result.errors.push_back(options.out +
                                    ": cannot move the folder into place: " + ec.message());
    }
    // After a successful move there is nothing left to remove; after a failure this clears the
    // partial files.
    fs::remove_all(staging, ec);
    if (!result.Ok())
        result.written.clear();
    return result;
}

}  // namespace publish
