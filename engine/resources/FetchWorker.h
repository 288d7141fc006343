#pragma once

#include <functional>
#include <thread>

namespace eng {

// Where a fetch's reading runs: natively a worker thread; in a build without threads (the
// browser) the work runs at once on the calling thread and the fetch is done when Start
// returns. Callers poll for completion either way.
class FetchWorker {
  public:
    FetchWorker() = default;
    ~FetchWorker() { Join(); }
    FetchWorker(const FetchWorker&) = delete;
    FetchWorker& operator=(const FetchWorker&) = delete;

    void Start(std::function<void()> work);
    // Waits for the work to end; safe to repeat.
    void Join();

  private:
    std::thread thread_;
};

}  // namespace eng
