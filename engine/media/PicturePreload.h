#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Renderer;
class ResourceStore;

// Makes the pictures of a store ready in a renderer ahead of their first drawing, a few at a
// time within a time budget per frame, so that a screen shown for the first time does not
// decode its pictures in the frame it appears.
class PicturePreload {
  public:
    // Lists the store's pictures now (every file a picture loader reads, below its root).
    explicit PicturePreload(const ResourceStore& store);

    // Preloads pictures until `budget` is spent, at least one while any is left; gives how
    // many it made ready. A picture that cannot be read is logged and skipped.
    std::size_t Step(Renderer& renderer, std::chrono::microseconds budget);
    bool Done() const { return next_ >= paths_.size(); }
    std::size_t Count() const { return paths_.size(); }

  private:
    const ResourceStore& store_;
    std::vector<std::string> paths_;
    std::size_t next_ = 0;
};

// What a front end spends after each drawn frame on preloading, and how long a frame may
// have taken to draw for any of it to be spent (half of a frame at 30 a second).
inline constexpr std::chrono::milliseconds kPreloadPerFrame{8};
inline constexpr std::chrono::milliseconds kPreloadAfterFramesUnder{16};

// After a frame that took `drawing`: lists the main store's pictures once it has a root, then,
// unless the frame was already long, preloads some of them within kPreloadPerFrame.
void PreloadAfterFrame(std::unique_ptr<PicturePreload>& preload, Renderer& renderer,
                       std::chrono::steady_clock::duration drawing);

}  // namespace eng
