/*
 * Captures a frame and writes it as a PNG beside the frame loop. screenshotSoon reads the pixels
 * on the calling thread and starts one thread per picture; finishWrites later joins those threads
 * and runs their callbacks on its own caller's thread.
 */
#include "engine/render/render_module.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// A window's pictures are made into PNGs on threads of their own, beside the frames.
struct RenderModule::PendingWrite {
    std::function<void(const std::string&)> done;
    std::thread thread;
    std::string error;
    std::atomic<bool> finished{false};
};

void RenderModule::screenshotSoon(const std::string& path,
                                  std::function<void(const std::string& error)> done) {
    FramePixels frame;
    std::string error;
    if (!window_ || !readFrame(frame, error)) {
        // An empty error here means no window, or a read that failed without a reason: screenshot
        // then does the work at once, and done runs before this returns.
        if (error.empty()) screenshot(path, error);
        if (done) done(error);
        return;
    }
    auto write = std::make_shared<PendingWrite>();
    write->done = std::move(done);
    // The thread only borrows the record; writes_ owns it until finishWrites has joined.
    PendingWrite* w = write.get();
    write->thread = std::thread([w, frame = std::move(frame), path] {
        w->error = writePng(frame, path);
        // Stored last, so whoever reads true finds the picture done and the join short.
        w->finished = true;
    });
    writes_.push_back(std::move(write));
}

void RenderModule::finishWrites(bool wait) {
    // Taken out first: a callback may ask for another picture.
    std::vector<std::shared_ptr<PendingWrite>> ready;
    std::erase_if(writes_, [&](const std::shared_ptr<PendingWrite>& w) {
        if (!wait && !w->finished) return false;
        w->thread.join();
        ready.push_back(w);
        return true;
    });
    for (auto& w : ready)
        if (w->done) w->done(w->error);
}

}  // namespace eng
