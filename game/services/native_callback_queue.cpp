#include "game/services/native_callback_queue.h"

namespace st {

void NativeCallbackQueue::post(NativeCallback callback) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(callback));
}

void NativeCallbackQueue::markDue() {
    std::lock_guard lock(mutex_);
    for (auto& c : posted_) due_.push_back(std::move(c));
    posted_.clear();
}

std::vector<NativeCallback> NativeCallbackQueue::takeDue() {
    std::lock_guard lock(mutex_);
    return std::exchange(due_, {});
}

std::size_t NativeCallbackQueue::size() const {
    std::lock_guard lock(mutex_);
    return posted_.size() + due_.size();
}

}  // namespace st
