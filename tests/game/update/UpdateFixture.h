#pragma once

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpLimits.h"
#include "game/core/TimerManager.h"
#include "game/resources/DependResourceManager.h"
#include "game/resources/FilePath.h"
#include "game/resources/ResourceManager.h"
#include "game/tables/TableTypes.h"
#include "game/tables/ThriftSerialize.h"
#include "game/update/Md5.h"
#include "game/update/UpdataDataManger.h"
#include "game/update/UpdateLimits.h"
#include "game/update/UpdateManager.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/resources/TempFolder.h"
#include "tools/tablec/SourceFolder.h"
#include "tools/tablec/TableCompiler.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace updatetest {

inline std::string Blob(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The tables compiled from the project's content folder, once per process.
inline const tablec::CompiledTables& ContentTables() {
    static const tablec::CompiledTables tables = [] {
        const char* source = std::getenv("TC_TEST_SOURCE_DIR");
        if (source == nullptr)
            throw std::runtime_error("TC_TEST_SOURCE_DIR is not set");
        tablec::Sources sources;
        sources.tablesDir = std::string(source) + "/content/tables";
        sources.textsDir = std::string(source) + "/content/texts";
        if (tablec::ReadSourceFolder(sources.tablesDir, sources.tables) ||
            tablec::ReadSourceFolder(sources.textsDir, sources.texts))
            throw std::runtime_error("cannot read the content folder");
        auto compiled = tablec::Compile(sources);
        if (!compiled.Ok())
            throw std::runtime_error("the content does not compile: " + compiled.errors.front());
        return compiled.tables;
    }();
    return tables;
}

// The three table files of `tables`, file name to bytes.
inline std::map<std::string, std::string> TableFiles(const tablec::CompiledTables& tables) {
    return {
        {"HeroConfig_txtpkg.bytes", Blob(game::ThriftSerialize::Serialize(tables.hero))},
        {"SceneConfig_txtpkg.bytes", Blob(game::ThriftSerialize::Serialize(tables.scene))},
        {"LanguageConfig_txtpkg.bytes", Blob(game::ThriftSerialize::Serialize(tables.language))}};
}

// The content tables with the row `id` of the entity table changed by `change`.
template <typename Change>
tablec::CompiledTables WithHeroRow(std::int32_t id, Change change) {
    tablec::CompiledTables tables = ContentTables();
    for (auto& row : tables.hero.Data) {
        if (row.id == id)
            change(row);
    }
    return tables;
}

// A table blob that decodes: one row, whose text field carries `version`.
inline std::string HeroTableBlob(const std::string& version) {
    game::HeroConfigTable table;
    game::HeroConfig row;
    row.id = 1;
    row.model = version;
    table.Data.push_back(row);
    const auto bytes = game::ThriftSerialize::Serialize(table);
    return std::string(bytes.begin(), bytes.end());
}
inline std::string LanguageTableBlob(const std::string& version) {
    game::LanguageConfigTable table;
    game::LanguageConfig row;
    row.id = 1000;
    row.__set_lang({version});
    table.Data.push_back(row);
    const auto bytes = game::ThriftSerialize::Serialize(table);
    return std::string(bytes.begin(), bytes.end());
}
inline std::string SceneTableBlob(const std::string& version) {
    game::SceneConfigTable table;
    game::SceneConfig row;
    row.__set_id(static_cast<std::int32_t>(version.size()));
    table.Data.push_back(row);
    const auto bytes = game::ThriftSerialize::Serialize(table);
    return std::string(bytes.begin(), bytes.end());
}

using testing_support::LocalHttpServer;
using testing_support::TempFolder;

// `text` as gzip data; with `members` > 1 the text is split over that many members.
inline std::string Gzip(const std::string& text, int members = 1) {
    std::string out;
    const std::size_t step = text.size() / static_cast<std::size_t>(members) + 1;
    for (std::size_t at = 0; at < text.size() || (at == 0 && text.empty()); at += step) {
        z_stream stream{};
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
        const std::string part = text.substr(at, step);
        std::string packed(deflateBound(&stream, part.size()), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        stream.avail_in = static_cast<uInt>(part.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        out += packed;
        if (text.empty())
            break;
    }
    return out;
}

// One entry of a test archive. A name ending in "/" is a folder.
struct ZipEntry {
    std::string name;
    std::string content;
    // Unix file type and mode bits for the external attributes; 0 leaves the default.
    unsigned mode = 0;
    bool store = false;
};

// A zip archive with these entries, built in memory with libzip.
inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw std::runtime_error("zip_source_buffer_create failed");
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);
    // The archive frees its source on close; the extra reference keeps the bytes readable.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open_from_source failed");
    std::unique_ptr<zip_t, decltype(&zip_discard)> discard(archive, &zip_discard);
    for (const auto& entry : entries) {
        zip_int64_t index;
        if (entry.name.ends_with('/')) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        }
        if (index < 0)
            throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
        if (entry.store)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (entry.mode != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, entry.mode << 16);
    }
    if (zip_close(discard.release()) != 0)
        throw std::runtime_error("zip_close failed");
    if (zip_source_open(buffer) != 0)
        throw std::runtime_error("zip_source_open failed");
    std::string bytes;
    char chunk[4096];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    zip_source_close(buffer);
    return bytes;
}

// Every regular file under `root`, relative, sorted.
inline std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file())
            files.insert(std::filesystem::relative(it->path(), root).string());
    }
    return files;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh update subsystem: a temporary home holding the data folder, an asset folder with the
// shipped tables, a world with the node "AppMain", the timer service, quick HTTP limits and a
// local server.
class UpdateFixture : public ::testing::Test {
  protected:
    UpdateFixture() {
        ResetAll();
        eng::AppPaths::SetPersistentDataPath((home.Path() / "persistent").string());
        eng::AppPaths::SetStreamingAssetsPath(assets.Path().string());
        // The tables the game ships with, which new tables are checked beside.
        for (const auto& [name, bytes] : TableFiles(ContentTables()))
            assets.Write("ResTxt/" + name, bytes);
        eng::HttpLimits limits;
        limits.connectTimeout = std::chrono::milliseconds(2000);
        limits.totalTimeout = std::chrono::milliseconds(3000);
        eng::HttpLimits::SetDefaults(limits);
        world = std::make_unique<eng::World>();
        world->KeepAcrossLoads(world->CreateRoot("AppMain"));
        game::TimerManager::Instance().Init();
    }
    ~UpdateFixture() override {
        world.reset();
        ResetAll();
    }

    static void ResetAll() {
        game::UpdateManager::ResetInstance();
        game::UpdataDataManger::ResetInstance();
        game::UpdateManager::isShowSuggestUpdata = true;
        game::TimerManager::ResetInstance();
        game::DependResourceManager::ResetInstance();
        game::ResourceManager::ResetInstance();
        game::ResourceManager::isUseBundle = false;
        game::UpdateLimits::Reset();
        game::FilePath::Reset();
        eng::HttpLimits::ResetDefaults();
        eng::AppPaths::Reset();
        eng::Time::Reset();
    }

    // The private data folder, "<persistent>/android".
    std::filesystem::path Data() const { return home.Path() / "persistent" / "android"; }
    std::string DataFile(const std::string& name) const { return (Data() / name).string(); }
    std::string WriteData(const std::string& name, const std::string& content) const {
        return home.Write("persistent/android/" + name, content);
    }

    // One frame as the driver runs it: the world (components), then the timers.
    void Frame(float seconds = 0.1f) {
        world->Step(seconds);
        game::TimerManager::Instance().OnUpdate();
    }

    // Frames until `done` holds; workers run on real time, so each frame waits a little.
    template <typename Done>
    bool FramesUntil(Done done, float seconds = 0.1f) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame(seconds);
        }
        return true;
    }

    bool RunToEnd(const game::UpdateJournal& journal, float seconds = 0.1f) {
        return FramesUntil([&] { return journal.Finished(); }, seconds);
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        return all;
    }

    eng::LogCapture log;
    TempFolder home;
    // The game's asset folder (the streaming assets).
    TempFolder assets;
    LocalHttpServer server;
    std::unique_ptr<eng::World> world;
};

}  // namespace updatetest
