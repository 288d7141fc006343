/*
 * Packs named byte blocks into one buffer, reads them back and decodes entries into assets on
 * request. Parse walks the buffer with a Reader that checks each length before using it, and fills
 * entries_. Write produces the layout Parse expects: signature, entry count, then name size, name,
 * data size and data for each entry. LoadAsset looks in loaded_ first, then searches entries_ and
 * hands a copy of the bytes to a LoaderRegistry. After Unload, LoadAsset gives null even for
 * assets still held in loaded_.
 */
#include "engine/resources/ResourceBundle.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

#include <cstring>
#include <set>
#include <utility>

namespace eng {
namespace {

constexpr char kMagic[4] = {'T', 'C', 'B', '1'};
constexpr std::size_t kMaxNameBytes = 1024;

// A forward cursor over the bundle bytes. It holds references to the bytes and the source name, so
// both must outlive it.
class Reader {
  public:
    Reader(const Bytes& bytes, const std::string& source) : bytes_(bytes), source_(source) {}

    std::uint32_t U32(const std::string& what) {
        Need(4, what);
        std::uint32_t v = 0;
        // Little-endian: starting at the last byte, each step shifts the earlier ones up. Bytes 02
        // 01 00 00 give 0x0102, which is 258.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        return v;
    }

    Bytes Take(std::size_t n, const std::string& what) {
        Need(n, what);
        Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return out;
    }

    // pos_ advances only after Need has passed, so it never exceeds the size and the subtraction
    // cannot wrap.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw BundleFormatError(source_ + ": bad bundle: " + what + " at byte " +
                                std::to_string(pos_));
    }

  private:
    void Need(std::size_t n, const std::string& what) const {
        // Compares with what is left instead of adding n to pos_, so a huge size from the file
        // cannot overflow the test.
        if (Remaining() < n)
            Fail(what + " is cut off");
    }

    const Bytes& bytes_;
    const std::string& source_;
    std::size_t pos_ = 0;
};

// Appends the low 32 bits, lowest byte first, matching Reader::U32.
void PutU32(Bytes& out, std::size_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
}

// Drops the last extension, but only when its dot follows the last slash: "a/b.node" gives "a/b",
// while "a.b/c" is returned whole.
std::string_view Stem(std::string_view entryName) {
    const auto slash = entryName.rfind('/');
    const auto dot = entryName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return entryName;
    return entryName.substr(0, dot);
}

}  // namespace

bool ResourceBundle::LooksLikeBundle(const Bytes& bytes) {
    return bytes.size() >= sizeof(kMagic) && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

std::shared_ptr<ResourceBundle> ResourceBundle::Parse(const Bytes& bytes, std::string sourceName) {
    std::shared_ptr<ResourceBundle> bundle(new ResourceBundle(std::move(sourceName)));
    // The reader refers to the bundle's own copy of the name, because the parameter has been moved
    // from.
    Reader reader(bytes, bundle->sourceName_);
    if (!LooksLikeBundle(bytes))
        reader.Fail("missing the \"TCB1\" signature");
    reader.Take(4, "signature");
    const std::uint32_t count = reader.U32("entry count");
    // Every entry needs at least its two sizes, so a count beyond that is corrupt.
    if (count > reader.Remaining() / 8)
        reader.Fail("entry count " + std::to_string(count) + " larger than the file");
    std::set<std::string, std::less<>> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string entry = "entry " + std::to_string(i);
        const std::uint32_t nameLength = reader.U32(entry + " name size");
        // Checked before Take, so a corrupt size never leads to copying more than kMaxNameBytes
        // for a name.
        if (nameLength == 0 || nameLength > kMaxNameBytes)
            reader.Fail(entry + " has a name size of " + std::to_string(nameLength));
        Bytes nameBytes = reader.Take(nameLength, entry + " name");
        std::string name(nameBytes.begin(), nameBytes.end());
        if (name.find('\0') != std::string::npos)
            reader.Fail(entry + " name contains a NUL byte");
        if (!seen.insert(name).second)
            reader.Fail(entry + " repeats the name \"" + name + "\"");
        const std::uint32_t dataLength = reader.U32(entry + " (\"" + name + "\") data size");
        Bytes data = reader.Take(dataLength, entry + " (\"" + name + "\") data");
        // The name is moved last, after the duplicate check and the error texts that use it.
        bundle->entries_.push_back({std::move(name), std::move(data)});
    }
    if (reader.Remaining() != 0)
        reader.Fail(std::to_string(reader.Remaining()) + " bytes after the last entry");
    return bundle;
}

Bytes ResourceBundle::Write(const std::vector<BundleEntry>& entries) {
    Bytes out(kMagic, kMagic + 4);
    PutU32(out, entries.size());
    std::set<std::string, std::less<>> seen;
    for (const auto& entry : entries) {
        if (entry.name.empty() || entry.name.size() > kMaxNameBytes)
            throw BundleFormatError("bundle entry name must have 1 to 1024 bytes: \"" + entry.name +
                                    "\"");
        if (!seen.insert(entry.name).second)
            throw BundleFormatError("bundle entry name repeated: \"" + entry.name + "\"");
        PutU32(out, entry.name.size());
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        PutU32(out, entry.data.size());
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::vector<std::string> ResourceBundle::EntryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_)
        names.push_back(entry.name);
    return names;
}

std::shared_ptr<Asset> ResourceBundle::LoadAsset(std::string_view assetName) {
    return LoadAsset(assetName, ResourceStore::Main().Loaders());
}

std::shared_ptr<Asset> ResourceBundle::LoadAsset(std::string_view assetName,
                                                 const LoaderRegistry& loaders) {
    if (unloaded_ || assetName.empty())
        return nullptr;
    // Keyed by the name as the caller gave it, not by the entry name that was found.
    if (auto kept = loaded_.find(assetName); kept != loaded_.end())
        return kept->second;
    const BundleEntry* found = nullptr;
    std::string extension;
    // Extensions form the outer loop, so loader order decides between "MainUI.node" and
    // "MainUI.png", not their order in the bundle.
    for (const auto& candidate : loaders.Extensions()) {
        for (const auto& entry : entries_) {
            // The lengths must add up exactly: "MainUI" with ".node" needs 6 + 5 = 11 characters,
            // so "MainUI_old.node" does not match even though it starts and ends right.
            if (entry.name.size() == assetName.size() + candidate.size() &&
                entry.name.starts_with(assetName) && entry.name.ends_with(candidate)) {
                found = &entry;
                extension = candidate;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found) {
        // Reached only when no extension fits, so a name plus a known extension wins over an exact
        // entry name.
        for (const auto& entry : entries_) {
            if (entry.name == assetName) {
                found = &entry;
                // What follows the stem, dot included; empty for an entry without an extension.
                extension = std::string(entry.name.substr(Stem(entry.name).size()));
                break;
            }
        }
    }
    if (!found)
        return nullptr;
    try {
        // The data is copied, leaving the entry intact for another attempt if decoding fails.
        AssetSource source{std::string(Stem(found->name)), sourceName_ + "!" + found->name,
                           found->data};
        auto asset = loaders.Decode(extension, std::move(source));
        // Decode throws instead of returning null, so a failure is not remembered and the next
        // call decodes and logs again.
        loaded_.emplace(std::string(assetName), asset);
        return asset;
    } catch (const std::exception& e) {
        Log::Error(std::string("ResourceBundle: ") + e.what());
        return nullptr;
    }
}

void ResourceBundle::Unload(bool unloadAllLoadedObjects) {
    entries_.clear();
    // clear() alone keeps the vector's capacity; this asks for that memory back too.
    entries_.shrink_to_fit();
    unloaded_ = true;
    if (unloadAllLoadedObjects)
        loaded_.clear();
}

}  // namespace eng
