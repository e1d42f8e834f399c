/*
 * Drives the tower play with its on-screen feedback and checks that the effects appear, are reused
 * and go back to rest without changing the result of the play. The fixture picks blocks out of the
 * game's chunks, taps them and steps frames; a seeded run can be played twice, once with the
 * feedback object destroyed, and the end states compared. Further tests follow the pool of pops,
 * the bump of the score label, the squash of the character's picture and the place of a pop on
 * several screens. The last test needs no engine and compares block colours with the art folder's
 * palette file.
 */
#include "game/screens/play_feedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/screen_size.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/tower/block_colour.h"
#include "tests/game/layout/screen_elements.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class PlayFeedbackRun : public TowerPlayRun {
protected:
    // Takes the first tile of the asked kind in chunk order. Entries can be empty, so each is
    // tested before its id is read. Returns null when there is no such tile; the pointer is
    // borrowed from the chunk, so fetch a new one for the next tap.
    TileSprite* topBlock(bool coin) {
        for (auto& chunk : game()->patterns)
            for (auto& t : chunk->tiles)
                if (t && (t->tileId == "coin") == coin) return t.get();
        return nullptr;
    }
    PlayFeedback* feedback() { return engine().findFirst<PlayFeedback>(); }

    /// What the rules decided after a fixed run of taps: every block's place, the score and coins.
    struct Outcome {
        // The key joins a running number and the tile id, as in "0 coin", so tiles of one kind
        // stay apart and a missing or extra tile changes the map.
        std::map<std::string, std::string> blocks;
        int score = 0, coins = 0, shownScore = 0;
        std::string character;
    };
    // Rounding to three decimals of x, y and the z rotation lets two runs be compared as text,
    // without failing on differences too small to print.
    static std::string place(const eng::SceneObject& o) {
        const eng::Vec3 p = o.position();
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f", p.x, p.y, o.eulerAngles().z);
        return text;
    }
    Outcome playTaps(bool withFeedback) {
        // Seeding comes before the play starts. Both variants then get the same taps at the same
        // frames, which leaves the feedback object as the difference under test.
        engine().random().setSeed(11);
        startPlay(0, 0);
        if (!withFeedback) engine().find("Canvas/Feedback")->destroy();
        // Runs in both variants, which keeps their frame counts equal.
        frames(1);
        for (int i = 0; i < 14; i++) {
            // Taps 3, 7 and 11 ask for a coin block; where there is none, a plain block is tapped
            // instead.
            TileSprite* block = topBlock(i % 4 == 3);
            if (!block) block = topBlock(false);
            if (!block) break;
            tapBlock(*block);
            frames(9);
        }
        // Gives the blocks, the character and the shown score time to run on before their state is
        // read.
        frames(240);
        Outcome out;
        int n = 0;
        for (auto& chunk : game()->patterns)
            for (auto& t : chunk->tiles)
                if (t) out.blocks[std::to_string(n++) + " " + t->tileId] = place(t->object());
        out.score = game()->_destinateScore;
        out.coins = game()->_destinateCoin;
        out.shownScore = game()->_currentScore;
        out.character = place(character());
        return out;
    }
};

TEST_F(PlayFeedbackRun, TheEffectsLeaveTheRulesOutcomeAsWithoutThem) {
    const Outcome with = playTaps(true);
    const Outcome without = playTaps(false);
    // If no tap had scored, the comparisons below would agree without proving anything.
    ASSERT_GT(with.score, 0);
    EXPECT_EQ(with.score, without.score);
    EXPECT_EQ(with.coins, without.coins);
    EXPECT_EQ(with.shownScore, without.shownScore);
    EXPECT_EQ(with.character, without.character);
    EXPECT_EQ(with.blocks, without.blocks);
}

TEST_F(PlayFeedbackRun, ATapPopsItsPointsAndACoinBlockSendsACoinFromTheSamePool) {
    startPlay(0, 0);
    PlayFeedback* fx = feedback();
    ASSERT_NE(fx, nullptr);
    eng::SceneObject& pool = fx->object();
    // The pool is full before the first tap, and its child count must stay at this number to the
    // end of the test.
    const std::size_t made = pool.childCount();
    EXPECT_EQ(made, static_cast<std::size_t>(fx->poolSize()));
    EXPECT_EQ(fx->playingCount(), 0);

    tapBlock(*topBlock(false));
    ASSERT_EQ(fx->playingCount(), 1);
    const eng::SceneObject* pop = nullptr;
    for (eng::SceneObject* c : pool.children())
        if (c->activeSelf()) pop = c;
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->name(), "Pop");
    EXPECT_EQ(pop->find("Face")->getComponent<eng::Label>()->text, "+5");
    const float startY = pop->localPosition().y;
    frames(20);
    EXPECT_GT(pop->localPosition().y, startY);
    // 20 + 40 frames on, the pop is over. Its object is switched off and kept for reuse, which is
    // why `pop` can still be read.
    frames(40);
    EXPECT_EQ(fx->playingCount(), 0);
    EXPECT_FALSE(pop->activeSelf());

    // Many quick taps, coin blocks among them: the oldest effect is reused, nothing more is made.
    for (int i = 0; i < 40; i++) {
        // A new chunk every fifth round keeps 40 taps from running out of blocks.
        if (i % 5 == 0) game()->CreateMap();
        TileSprite* block = topBlock(i % 3 == 0);
        if (!block) block = topBlock(false);
        ASSERT_NE(block, nullptr) << i;
        tapBlock(*block);
        frames(1);
        EXPECT_LE(fx->playingCount(), fx->poolSize());
        EXPECT_EQ(pool.childCount(), made) << i;
    }
    frames(60);
    EXPECT_EQ(fx->playingCount(), 0);
    EXPECT_EQ(pool.childCount(), made);
}

TEST_F(PlayFeedbackRun, TheCountersBumpAndComeBackToTheirSize) {
    startPlay(0, 0);
    eng::SceneObject* score = engine().find("Canvas/Score/Label");
    ASSERT_NE(score, nullptr);
    const eng::Vec3 rest = score->localScale();
    tapBlock(*topBlock(false));
    frames(3);
    EXPECT_GT(score->localScale().x, rest.x);
    frames(30);
    // Compared exactly, not nearly: a size that came back slightly off could drift over many taps.
    EXPECT_EQ(score->localScale().x, rest.x);
    EXPECT_EQ(score->localScale().y, rest.y);
}

TEST_F(PlayFeedbackRun, ALandingSquashesThePictureNotTheBody) {
    startPlay(0, 0);
    auto* picture = character().getComponent<eng::Sprite>();
    ASSERT_NE(picture, nullptr);
    // The squash is read from the sprite's own size, wider and lower. The object's scale must stay
    // 1, because scaling the object would reach beyond the picture.
    const float w = picture->width, h = picture->height;
    Hexa* hexa = character().getComponent<Hexa>();
    // Dropped from above the tower, it lands on it.
    eng::Vec3 p = character().localPosition();
    character().setLocalPosition({p.x, p.y + 120, p.z});
    // squashTime() is negative while no squash runs, so this waits for the landing and the later
    // wait for the squash to end.
    ASSERT_TRUE(runUntil([&] { return hexa->squashTime() >= 0; }, 120));
    frames(3);
    EXPECT_GT(picture->width, w);
    EXPECT_LT(picture->height, h);
    EXPECT_FLOAT_EQ(character().localScale().x, 1);
    ASSERT_TRUE(runUntil([&] { return hexa->squashTime() < 0; }, 120));
    EXPECT_FLOAT_EQ(picture->width, w);
    EXPECT_FLOAT_EQ(picture->height, h);
}

// The "+5" of the block the character stands on starts beside the character and never crosses
// its face; a block away from the character pops where it was.
TEST_F(PlayFeedbackRun, APopNeverCoversTheCharactersFace) {
    struct Case {
        int width, height;
        bool underTheCharacter;
    };
    // The sizes run from a narrow 1080 x 2340 (ratio 0.46) to a wide 768 x 1024 (0.75), so a pop
    // that clears the face on one shape of screen is tried on others.
    const Case cases[] = {{640, 1136, true}, {1080, 2340, true}, {768, 1024, true}, {640, 1136, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.underTheCharacter ? " under the character" : " away from it"));
        eng::setScreenSize(engine(), {c.width, c.height});
        startPlay(0, 0);
        // A fatal assertion inside a helper ends just the helper, so the test has to leave by
        // itself before it touches the game.
        if (HasFatalFailure()) return;
        Game& g = *game();
        const eng::Screen screen = engine().screen();
        // Measured anew at each call, because the character can move once a block has gone.
        auto characterRect = [&] {
            ScreenRect r;
            EXPECT_TRUE(screenRectOf(*character().getComponent<eng::Sprite>(), *g.gameCamera, screen, r));
            return r;
        };
        const ScreenRect face = characterRect();
        // The block right under the character, or one whose column is clear of it.
        TileSprite* chosen = nullptr;
        ScreenRect chosenRect;
        for (auto& chunk : g.patterns)
            for (auto& t : chunk->tiles) {
                ScreenRect r;
                if (!t || t->tileId == "coin" ||
                    !screenRectOf(*t->object().getComponent<eng::Sprite>(), *g.gameCamera, screen, r))
                    continue;
                const float mid = (face.x0 + face.x1) / 2;
                const bool under = r.x0 <= mid && mid <= r.x1 && r.y0 >= face.y0;
                const bool away = r.x1 < face.x0 - face.width() || r.x0 > face.x1 + face.width();
                // Under: the block spans the middle of the face and lies no higher, and the
                // smallest y0, the nearest one, wins. Away: the first block with a full face width
                // of clearance wins; for a face from 100 to 140 it must end before 60 or start
                // after 180.
                if (c.underTheCharacter ? under && (!chosen || r.y0 < chosenRect.y0) : away && !chosen) {
                    chosen = t.get();
                    chosenRect = r;
                }
            }
        ASSERT_NE(chosen, nullptr);
        tapBlock(*chosen);
        bool seen = false;
        for (int frame = 0; frame < 40; frame++) {
            for (const ScreenElement& e : visibleUiElements(engine())) {
                if (e.path != "Canvas/Feedback/Pop/Face") continue;
                seen = true;
                EXPECT_FALSE(e.rect.overlaps(characterRect()))
                    << "frame " << frame << ": " << e.text() << " over the character "
                    << characterRect().text();
                // Just the pop of a distant block must start centred on its block; beside the
                // character it is moved aside, so its place is not compared.
                if (frame == 0 && !c.underTheCharacter) {
                    EXPECT_NEAR((e.rect.x0 + e.rect.x1) / 2, (chosenRect.x0 + chosenRect.x1) / 2, 2);
                }
            }
            frames(1);
        }
        // Without this the overlap check would also pass if no pop had been drawn.
        EXPECT_TRUE(seen) << "no pop showed";
    }
}

TEST(BlockColour, FollowsTheArtsPalettes) {
    std::ifstream in(std::string(ST_SOURCE_CONTENT_DIR) + "/Art/palettes.json");
    ASSERT_TRUE(in);
    const nlohmann::json palettes = nlohmann::json::parse(in);
    auto colour = [](const std::string& hex) {
        // Drops the leading character and splits the rest into bytes: "#FF8000" gives 255, 128 and
        // 0.
        const int rgb = std::stoi(hex.substr(1), nullptr, 16);
        return eng::Color::fromBytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    };
    for (int skin = 1; skin <= 4; skin++)
        for (int variant = 1; variant <= 4; variant++) {
            // The palette's array counts from 0, the variants in picture names from 1.
            const auto& hex = palettes["skins"][std::to_string(skin)]["variants"][variant - 1];
            // Shapes 1, 9 and 22 are "i", "cbr" and "pol". The expected colour depends on skin and
            // variant alone, and 22 makes sure a two-digit shape is parsed.
            for (int shape : {1, 9, 22})
                EXPECT_EQ(BlockColour(TileSprite::PictureName(shape == 1   ? "i"
                                                              : shape == 9 ? "cbr"
                                                                           : "pol",
                                                              skin, variant)),
                          colour(hex.get<std::string>()))
                    << skin << " " << variant << " " << shape;
        }
    EXPECT_EQ(BlockColour("main_block_coin"), colour(palettes["ui"]["coinBlock"].get<std::string>()));
    // Names that are not block pictures stay white, never read past their end.
    for (const char* name : {"", "main_block_", "main_block_5_1_1", "main_block_1_1_0", "main_block_1_1",
                             "main_block_1_1_1x", "main_player_1", "main_block_-1_1_1"})
        EXPECT_EQ(BlockColour(name), eng::Color{}) << name;
}

}  // namespace
}  // namespace st::test
