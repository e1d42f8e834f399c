#include "engine/platform/screen_size.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"

namespace eng {
namespace {

// Each size set in turn is heard once when it differs from the last, with the screen already
// holding it, and not at all when it is the size the screen has.
TEST(ScreenSizeTest, AChangeIsHeardOncePerRealChange) {
    struct Step {
        const char* what;
        Screen set;
        bool heard;
    };
    const Step steps[] = {
        {"the default reference size", {640, 1136}, false},
        {"a phone", {1080, 2340}, true},
        {"the same phone again", {1080, 2340}, false},
        {"only the width", {1200, 2340}, true},
        {"only the height", {1200, 1920}, true},
        {"the same again", {1200, 1920}, false},
        {"back to the reference", {640, 1136}, true},
    };
    Engine engine;
    std::vector<Screen> heard;
    int handlersSawTheNewSize = 0;
    engine.screenChanged().subscribe([&](const Screen& screen) {
        heard.push_back(screen);
        if (engine.screen().width == screen.width && engine.screen().height == screen.height)
            handlersSawTheNewSize++;
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = heard.size();
        setScreenSize(engine, step.set);
        EXPECT_EQ(engine.screen().width, step.set.width);
        EXPECT_EQ(engine.screen().height, step.set.height);
        ASSERT_EQ(heard.size() - before, step.heard ? 1u : 0u);
        if (step.heard) {
            EXPECT_EQ(heard.back().width, step.set.width);
            EXPECT_EQ(heard.back().height, step.set.height);
        }
    }
    EXPECT_EQ(handlersSawTheNewSize, static_cast<int>(heard.size()));
}

}  // namespace
}  // namespace eng
