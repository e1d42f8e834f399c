/*
 * Checks two pieces of HUD layout and formatting: where the coin icon and count sit on their plate
 * in two real scenes, and how the countdown prints the time left. The first test loads the scenes
 * and measures drawn edges, while the second calls the static formatter directly and needs no
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/data/user/user_data.h"
#include "game/screens/countdown_text.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

class HudLayoutTest : public UiRun {};

// The coin icon and count sit centred on their plate whatever the count's length, and the plate
// stays where it was authored.
TEST_F(HudLayoutTest, TheCoinIconAndCountAreCentredOnTheirPlate) {
    for (const char* scene : {"ModeSelect", "Collection"}) {
        // Counts of one to four digits and of six, so that the text width varies widely.
        for (int coins : {7, 42, 380, 5000, 123456}) {
            SCOPED_TRACE(std::string(scene) + " with " + std::to_string(coins) + " coins");
            UserData::coinCount(coins);
            enter(scene);
            frames(2);
            eng::SceneObject* label = engine().find("Canvas/Coin/CoinLabel");
            ASSERT_NE(label, nullptr);
            eng::SceneObject* plate = label->find("Plate");
            eng::SceneObject* icon = label->find("IconAnchor/Icon");
            ASSERT_TRUE(plate && icon);
            const auto* text = label->getComponent<eng::Label>();
            const auto* iconPicture = icon->getComponent<eng::Graphic>();
            ASSERT_EQ(text->text, std::to_string(coins));
            ASSERT_GT(text->size().x, 0) << "the count was laid out";
            // The pivot is the fraction of the width that lies left of the position. A 40 wide
            // picture with pivot 0.5 at x 100 starts at 100 - 20 = 80; the right edge below uses
            // the remaining fraction.
            const float left = icon->position().x - iconPicture->size().x * iconPicture->pivot.x;
            const float right = label->position().x + text->size().x * (1 - text->pivot.x);
            EXPECT_NEAR((left + right) / 2, plate->position().x, 1.0f);
            // The plate belongs 296 - 92 = 204 to the right of the Coin object. Without this
            // check, a plate that moved along with the count would still pass as centred.
            EXPECT_NEAR(plate->position().x, engine().find("Canvas/Coin")->position().x + 296 - 92, 0.5f)
                << "the plate keeps its authored place";
        }
    }
}

TEST(CountdownTextTest, TheWholeTimeLeftWithTwoDigitsBeforeThePoint) {
    struct Case {
        float left;
        const char* text;
    };
    // 4.375 is exact in binary, so this case pins how a tie is rounded: to 04.38. Time below zero
    // is held at 00.00.
    const Case cases[] = {{5.5f, "05.50"},  {4.98f, "04.98"}, {4.375f, "04.38"},
                          {0.49f, "00.49"}, {0.0f, "00.00"},  {-0.2f, "00.00"}};
    // One string serves all cases, so Format has to replace the old content and not append to it.
    std::string out;
    for (const Case& c : cases) {
        CountdownText::Format(c.left, out);
        EXPECT_EQ(out, c.text) << c.left;
    }
}

}  // namespace
}  // namespace st::test
