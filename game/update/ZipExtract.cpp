/*
 * Unpacks a zip archive in two phases, with a staging folder between them. Constructing a
 * `ZipExtraction` opens the archive, checks the entries and their places in the destination, and
 * makes the staging folder; `Step` then unpacks into staging under a byte budget, and the call
 * that unpacks the last entry also renames the files into place. `Extraction` holds the checks and
 * the unpacking and reports trouble by throwing, while `State` carries the open archive and the
 * position between steps. `ExtractZip` runs the same steps in one blocking call.
 */
#include "game/update/ZipExtract.h"

#include "game/update/InstallGate.h"
#include "game/update/SafeName.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

namespace game {
namespace fs = std::filesystem;
namespace {

// The packing ratio is tested from 1,048,576 unpacked bytes upwards; smaller entries may be packed
// at a higher ratio.
constexpr std::uint64_t kRatioCheckFrom = std::uint64_t{1} << 20;

struct ArchiveCloser {
    // The archive is only read, so it is discarded rather than closed with `zip_close`, which is
    // the call that writes changes back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

// `name` has no trailing "/", which `folder` records instead, and `size` is 0 for a folder.
// `index` is the entry's number in the archive, needed to open it later.
struct Entry {
    zip_uint64_t index;
    std::string name;
    bool folder;
    zip_uint64_t size;
};

// Removes the temporary folder whatever happens.
class TempFolder {
  public:
    explicit TempFolder(const fs::path& parent) {
        // `mkdtemp` overwrites the X characters in place, so it needs a writable string, which
        // afterwards holds the real path. Being inside the destination, the folder normally shares
        // its file system, and files can be renamed out of it without copying.
        std::string pattern = (parent / ".unzip-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder in " + parent.string());
        path_ = pattern;
    }
    ~TempFolder() {
        // The error code form keeps a failed removal from throwing out of a destructor, which may
        // be running because of another exception.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

class Extraction {
  public:
    Extraction(std::string archive, const UpdateLimits& limits, EUpdateRoute route)
        : archive_(std::move(archive)), limits_(limits), route_(route) {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("archive " + archive_ + ": " + why);
    }
    [[noreturn]] void Refuse(const std::string& entry, const std::string& why) const {
        Fail("refused entry \"" + PrintableName(entry) + "\": " + why);
    }

    ArchiveHandle Open() const {
        int code = 0;
        zip_t* archive = zip_open(archive_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!archive) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            // The text is copied first because `zip_error_fini` releases what the error object
            // holds.
            const std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            Fail("cannot open: " + text);
        }
        return ArchiveHandle(archive);
    }

    // Judges the archive by its directory alone, before anything is unpacked, and throws at the
    // first entry that breaks a rule. The entries come back in archive order, which `Unpack` and
    // the final move rely on for reporting names.
    std::vector<Entry> CheckEntries(zip_t* archive) const {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        if (count < 0)
            Fail("cannot list the entries");
        if (static_cast<std::uint64_t>(count) > limits_.maxArchiveEntries)
            Fail("more than " + std::to_string(limits_.maxArchiveEntries) + " entries");
        std::vector<Entry> entries;
        std::set<std::string> seen;
        std::uint64_t total = 0;
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
                Fail("cannot read entry " + std::to_string(i));
            // libzip turns names that are not UTF-8 into UTF-8, which can hide control
            // characters; the stored bytes are checked as well.
            const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
            const std::string rawName = raw ? raw : "";
            std::string name = stat.name;
            const bool folder = name.ends_with('/');
            // Both forms must pass, and each loses its own trailing "/" before the name check.
            for (const std::string& form : {rawName, name}) {
                const bool formFolder = form.ends_with('/');
                const std::string path = formFolder ? form.substr(0, form.size() - 1) : form;
                if (const std::string why = WhyUnsafeName(path); !why.empty())
                    Refuse(form, why);
            }
            const std::string path = folder ? name.substr(0, name.size() - 1) : name;
            if (const std::string why = WhyNotInstallable(path, route_); !why.empty())
                Refuse(name, why);
            // Names are compared without the trailing "/", so a folder "a/" and a file "a" count
            // as the same name.
            if (!seen.insert(path).second)
                Refuse(name, "appears twice");
            CheckKind(archive, i, name);
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
                Refuse(name, "encrypted");
            if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
                Refuse(name, "no size recorded");
            total += stat.size;
            // The entry's own size is tested beside the sum because a huge recorded size could
            // wrap the 64-bit total round to a small number.
            if (stat.size > limits_.maxArchiveBytes || total > limits_.maxArchiveBytes)
                Fail("unpacks to more than " + std::to_string(limits_.maxArchiveBytes) + " bytes");
            // A packed size of 0 counts as 1 to avoid dividing by zero. The division drops the
            // fraction: 10,485,760 bytes packed into 10,240 give 1024, and with a limit of 100 a
            // ratio of 100.9 still passes.
            if (stat.size >= kRatioCheckFrom &&
                stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits_.maxEntryRatio)
                Refuse(name, "packed more than " + std::to_string(limits_.maxEntryRatio) + " to 1");
            entries.push_back({i, path, folder, folder ? 0 : stat.size});
        }
        return entries;
    }

    // Only regular files and folders: a link could point outside the data folder. Entries with
    // permission bits but no file type (as some zip writers make them) are regular files.
    void CheckKind(zip_t* archive, zip_uint64_t index, const std::string& name) const {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
            Refuse(name, "unreadable attributes");
        if (system != ZIP_OPSYS_UNIX)
            return;
        // Entries made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF,
        // octal 120777, a symbolic link, while 0x81A4 is octal 100644, a regular file.
        const mode_t mode = static_cast<mode_t>(attributes >> 16);
        const mode_t type = mode & S_IFMT;
        if (type != 0 && !S_ISREG(mode) && !S_ISDIR(mode))
            Refuse(name, S_ISLNK(mode) ? "symbolic link" : "not a regular file");
    }

    // Writes one file into staging and holds it to its recorded size. `done` belongs to the caller
    // and runs on across entries, so progress covers the whole archive and not just this file.
    void Unpack(zip_t* archive, const Entry& entry, const fs::path& target, std::uint64_t& done,
                std::uint64_t total, const std::function<void(float)>& progress,
                const std::atomic<bool>* stop) const {
        std::error_code ec;
        // The error is not looked at here, since a missing parent folder makes opening the file
        // fail just below.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out)
            Fail("cannot write " + target.string());
        zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
        if (!file)
            Refuse(entry.name, std::string("cannot open: ") + zip_strerror(archive));
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> closer(file, &zip_fclose);
        char buffer[1 << 16];
        std::uint64_t written = 0;
        for (;;) {
            // Asked before each read of up to 65,536 bytes, so a large entry can be cancelled
            // midway. Relaxed order is enough because no other data is handed over with the flag.
            if (stop && stop->load(std::memory_order_relaxed))
                Fail("cancelled");
            const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0)
                Refuse(entry.name, std::string("corrupt: ") + zip_file_strerror(file));
            if (got == 0)
                break;
            written += static_cast<std::uint64_t>(got);
            // The limits were checked against recorded sizes, so real output must not exceed them.
            // The test comes before the write, and the surplus never reaches the disk.
            if (written > entry.size)
                Refuse(entry.name, "larger than recorded");
            out.write(buffer, static_cast<std::streamsize>(got));
            done += static_cast<std::uint64_t>(got);
            if (progress && total > 0)
                progress(
                    static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
        }
        if (written != entry.size)
            Refuse(entry.name, "shorter than recorded");
        // `release` keeps the closer from closing the handle a second time; closing it by hand
        // makes the result available.
        if (zip_fclose(closer.release()) != 0)
            Refuse(entry.name, "checksum mismatch");
        // Closing flushes what is still buffered, and an earlier failed write leaves its mark on
        // the stream, so this one test covers the whole file.
        out.close();
        if (!out)
            Fail("cannot write " + target.string());
    }

    // A file cannot replace a folder, nor can a folder be made where a file is.
    void CheckPlace(const fs::path& folder, const Entry& entry) const {
        fs::path at = folder;
        const fs::path relative(entry.name);
        std::error_code ec;
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            at /= *part;
            const bool last = std::next(part) == relative.end();
            // `symlink_status` looks at the link itself and not at its target, which is what lets
            // the link test below work.
            const auto status = fs::symlink_status(at, ec);
            // Nothing can stand below a missing part: for "a/b/c.txt" with only "a" present, the
            // walk ends at "a/b".
            if (!fs::exists(status))
                return;
            if (fs::is_symlink(status))
                Refuse(entry.name, "the data folder has a link at " + at.string());
            if (!last || entry.folder) {
                if (!fs::is_directory(status))
                    Refuse(entry.name, "a file stands where a folder is needed: " + at.string());
            } else if (fs::is_directory(status)) {
                Refuse(entry.name, "a folder stands where the file goes: " + at.string());
            }
        }
    }

  private:
    std::string archive_;
    const UpdateLimits& limits_;
    EUpdateRoute route_;
};

}  // namespace

struct ZipExtraction::State {
    State(const std::string& archive, const UpdateLimits& given, EUpdateRoute route)
        : limits(given), extraction(archive, limits, route) {}
    // The extraction reads the limits through a reference: the state keeps them.
    UpdateLimits limits;
    Extraction extraction;
    ArchiveHandle handle;
    std::vector<Entry> entries;
    fs::path destination;
    std::unique_ptr<TempFolder> staging;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
    std::size_t next = 0;
};

// The order matters: the archive is checked before the destination is created, and staging is made
// last, so a refused archive leaves no temporary folder behind.
ZipExtraction::ZipExtraction(const std::string& archive, const std::string& folder,
                             const UpdateLimits& limits, EUpdateRoute route)
    : state_(std::make_unique<State>(archive, limits, route)) {
    State& s = *state_;
    s.handle = s.extraction.Open();
    s.entries = s.extraction.CheckEntries(s.handle.get());
    s.destination = fs::path(folder);
    std::error_code ec;
    fs::create_directories(s.destination, ec);
    if (!fs::is_directory(s.destination, ec))
        s.extraction.Fail("cannot make the folder " + folder);
    for (const Entry& entry : s.entries)
        s.extraction.CheckPlace(s.destination, entry);
    s.staging = std::make_unique<TempFolder>(s.destination);
    for (const Entry& entry : s.entries)
        s.total += entry.size;
}

// Defined here because destroying the `unique_ptr` needs the complete `State`.
ZipExtraction::~ZipExtraction() = default;

bool ZipExtraction::Step(std::uint64_t budget, const std::function<void(float)>& progress,
                         const std::atomic<bool>* stop) {
    // `state_` is gone after the last step, so a further call must return before using it.
    if (finished_)
        return true;
    State& s = *state_;
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // A budget of 0 becomes 1 so that a call still advances, and a sum that would overflow is held
    // at the maximum. Entries are unpacked whole: with `done` at 100 and a budget of 50 the goal
    // is 150, but a file of 1,000 bytes takes `done` to 1,100. Folders and empty files use no
    // budget.
    const std::uint64_t until =
        budget > most - s.done ? most : s.done + std::max<std::uint64_t>(budget, 1);
    std::error_code ec;
    while (s.next < s.entries.size() && s.done < until) {
        const Entry& entry = s.entries[s.next++];
        if (entry.folder)
            fs::create_directories(s.staging->Path() / entry.name, ec);
        else
            s.extraction.Unpack(s.handle.get(), entry, s.staging->Path() / entry.name, s.done,
                                s.total, progress, stop);
    }
    if (s.next < s.entries.size())
        return false;

    for (const Entry& entry : s.entries) {
        const fs::path target = s.destination / entry.name;
        // Only files are moved out of staging, so their folders have to be made again at the
        // destination.
        fs::create_directories(entry.folder ? target : target.parent_path(), ec);
        if (entry.folder)
            continue;
        // On POSIX systems a rename replaces an existing file of that name in one operation.
        fs::rename(s.staging->Path() / entry.name, target, ec);
        if (ec)
            s.extraction.Fail("cannot move " + entry.name + " into place: " + ec.message());
        installed_.push_back(entry.name);
    }
    // The archive is closed and the staging folder removed now, not when this object goes.
    state_.reset();
    finished_ = true;
    // An archive with no bytes to unpack gets its only progress report here.
    if (progress)
        progress(1.0f);
    return true;
}

// Measures unpacked bytes, so 250 of 1,000 gives 0.25. With a total of 0 it stays at 0 until the
// last step has finished.
float ZipExtraction::Progress() const {
    if (finished_ || !state_ || state_->total == 0)
        return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(static_cast<double>(state_->done) /
                              static_cast<double>(state_->total));
}

std::vector<std::string> ExtractZip(const std::string& archive, const std::string& folder,
                                    const UpdateLimits& limits, EUpdateRoute route,
                                    const std::function<void(float)>& progress,
                                    const std::atomic<bool>* stop) {
    ZipExtraction extraction(archive, folder, limits, route);
    // The largest budget lets the first call run through all entries, so the loop body has nothing
    // to do.
    while (!extraction.Step(std::numeric_limits<std::uint64_t>::max(), progress, stop)) {
    }
    return extraction.Installed();
}

}  // namespace game
