#include "engine/render/atlas_pages.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace eng {

// A scene's pages decode side by side: the largest alone takes tens of milliseconds.
void runJobs(std::vector<std::function<void()>>& jobs) {
    if (jobs.size() < 2) {
        for (auto& job : jobs) job();
        return;
    }
    const std::size_t workers =
        std::min<std::size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) jobs[i]();
    };
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < workers; i++) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace eng
