#include "engine/media/AudioDevice.h"

#include <algorithm>
#include <vector>

#include "engine/media/SilentAudioDevice.h"

namespace eng {
namespace {

std::vector<AudioDevice*>& LiveDevices() {
    static std::vector<AudioDevice*> devices;
    return devices;
}

}  // namespace

AudioDevice::AudioDevice() : self_(std::make_shared<AudioDevice*>(this)) {
    LiveDevices().push_back(this);
}

AudioDevice::~AudioDevice() {
    *self_ = nullptr;
    auto& live = LiveDevices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AudioDevice& AudioDevice::Current() {
    auto& live = LiveDevices();
    if (live.empty()) {
        // Registers itself at the bottom of the list and stays there for the process.
        static SilentAudioDevice fallback;
    }
    return *live.back();
}

}  // namespace eng
