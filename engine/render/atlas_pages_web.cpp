#include "engine/render/atlas_pages.h"

namespace eng {

// A browser build without threads decodes on the main thread.
void runJobs(std::vector<std::function<void()>>& jobs) {
    for (auto& job : jobs) job();
}

}  // namespace eng
