/*
 * Runs each piece of work on its own thread, one at a time.
 */
#include "engine/resources/FetchWorker.h"

namespace eng {

void FetchWorker::Start(std::function<void()> work) {
    // Assigning over a joinable std::thread would end the program.
    Join();
    thread_ = std::thread(std::move(work));
}

void FetchWorker::Join() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace eng
