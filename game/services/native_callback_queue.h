#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace st {

/// One call back from the plug-in: a method name on a named object, with at most one text argument
/// (empty when there is none).
struct NativeCallback {
    std::string target;
    std::string method;
    std::string argument;

    bool operator==(const NativeCallback&) const = default;
};

/// Callbacks waiting for the main loop. The plug-in posts from any thread; the main loop marks what has
/// arrived as due at the end of a frame and delivers it in the next, so a callback never runs inside
/// the call that caused it, nor in that call's frame.
class NativeCallbackQueue {
public:
    void post(NativeCallback callback);
    /// Main loop, late in the frame: everything posted so far becomes due.
    void markDue();
    /// Main loop: the due callbacks in the order posted, removed from the queue.
    std::vector<NativeCallback> takeDue();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<NativeCallback> posted_;
    std::vector<NativeCallback> due_;
};

}  // namespace st
