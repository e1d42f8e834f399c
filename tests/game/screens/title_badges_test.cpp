#include <gtest/gtest.h>

#include <string>

#include "engine/ui/sprite.h"
#include "game/data/user/user_data.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

class TitleBadgesTest : public UiRun {
protected:
    /// Drawn: the badge's sprite on, its object active and opaque.
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        if (!o || !o->activeInHierarchy()) return false;
        const auto* sprite = o->getComponent<eng::Sprite>();
        return sprite && sprite->enabled() && sprite->alpha() > 0;
    }
};

// The title's own badges follow the coins while it shows: the draw's at 50, the skin's at 200
// while a skin is still to be bought.
TEST_F(TitleBadgesTest, TheCapsuleAndCollectionBadgesShowExactlyWhenTheCoinsPay) {
    struct Case {
        int coins;
        bool skinsOwned;
        bool gacha, skin;
    };
    const Case cases[] = {
        {0, false, false, false},   {49, false, false, false}, {50, false, true, false},
        {199, false, true, false},  {200, false, true, true},  {250, true, true, false},
        {12345, false, true, true}, {49, false, false, false},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.skinsOwned ? " coins, every skin owned" : " coins"));
        for (int s : {2, 3, 4}) UserData::setUnLockSkin(s, c.skinsOwned);
        UserData::coinCount(c.coins);
        frames(1);
        EXPECT_EQ(shown("Canvas/Gacha/Badge"), c.gacha);
        EXPECT_EQ(shown("Canvas/Collection/Badge"), c.skin);
    }
}

}  // namespace
}  // namespace st::test
