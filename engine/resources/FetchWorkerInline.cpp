/*
 * The work finishes, or throws, inside Start, leaving Join nothing to await.
 */
#include "engine/resources/FetchWorker.h"

namespace eng {

void FetchWorker::Start(std::function<void()> work) {
    work();
}

void FetchWorker::Join() {}

}  // namespace eng
