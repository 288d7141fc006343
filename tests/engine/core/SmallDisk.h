#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace eng::test {

// A tiny tmpfs on a fresh folder, to make a full or read-only disk. Mounting needs root; where
// it is refused, Available() is false and the test skips.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& size = "64k") {
        std::string pattern = (std::filesystem::temp_directory_path() / "tc-disk-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr)
            return;
        path_ = buffer.data();
        const std::string options = "size=" + size;
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Available() const { return mounted_; }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Takes every free byte, so the next write fails with a full disk.
    void Fill() {
        std::ofstream filler(File("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
        filler.close();
        // Small writes can still land in a partly used page; take those bytes too.
        std::ofstream rest(File("filler2"), std::ios::binary);
        while (rest.put('x'))
            rest.flush();
    }
    bool MakeReadOnly() {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string path_;
    bool mounted_ = false;
};

}  // namespace eng::test
