/*
 * Tests the plain functions that judge one frame of a play and say what follows from it; no engine
 * is needed. Two builders fill an EndCheck, one for an endless play and one for a mission whose
 * camera has stopped, and a table row changes just the fields its case is about. One table covers
 * the judgement and whether the character is down; the others cover tower growth, the camera's
 * stop, the reward character, how an outcome settles and ends the play, and the sky. Many values
 * sit on a limit and 0.01 beside it, so swapping < for <= shows up.
 */
#include "game/tower/play_outcome.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/tower/sky_phase.h"

namespace st {
namespace {

// Gives failed rows a readable name. The switch has no default, so a compiler that warns about
// unhandled enumerators can point at a new outcome; "?" is left for values outside the list.
std::string nameOf(PlayOutcome o) {
    switch (o) {
        case PlayOutcome::None: return "None";
        case PlayOutcome::ContinueOffered: return "ContinueOffered";
        case PlayOutcome::Fell: return "Fell";
        case PlayOutcome::FellOffTower: return "FellOffTower";
        case PlayOutcome::ReachedPlate: return "ReachedPlate";
        case PlayOutcome::ClearedAgain: return "ClearedAgain";
        case PlayOutcome::FirstClear: return "FirstClear";
        case PlayOutcome::TimeUp: return "TimeUp";
        case PlayOutcome::OfferClosed: return "OfferClosed";
        case PlayOutcome::RewardTaken: return "RewardTaken";
        case PlayOutcome::DoubledRewardTaken: return "DoubledRewardTaken";
    }
    return "?";
}

/// An endless play whose camera follows, the camera at 0 and the plate far below.
EndCheck endless(float characterY) {
    EndCheck c;
    c.characterY = characterY;
    c.cameraY = 0;
    // The lowest endless row puts the character at -900, so the plate at -5000 can never be what
    // decides.
    c.floorY = -5000;
    // The pop-up is there but no video is set, so a fall ends as Fell until a row turns
    // videoAvailable on.
    c.hasContinuePopUp = true;
    return c;
}

/// A mission whose camera stopped, the plate's object at 0.
EndCheck mission(float characterX, float characterY) {
    EndCheck c;
    c.characterX = characterX;
    c.characterY = characterY;
    c.cameraFollows = false;
    // A character at 95 is 205 below this camera and would be down by the view's rule. The row
    // expecting it not to be down shows that a stopped camera no longer counts.
    c.cameraY = 300;
    c.floorY = 0;
    c.stage = 8;
    c.hasContinuePopUp = true;
    return c;
}

TEST(PlayOutcome, TheEndCheckDecidesAtEachThreshold) {
    struct Case {
        const char* what;
        EndCheck check;
        bool down;
        PlayOutcome expected;
    };
    // The check is taken by value, so the change lands on a copy and a whole case fits into one
    // table entry.
    auto with = [](EndCheck c, auto change) {
        change(c);
        return c;
    };
    const Case cases[] = {
        // While the camera follows: down once more than 200 below the view's centre.
        {"199.99 below the centre", endless(-199.99f), false, PlayOutcome::None},
        {"200 below the centre", endless(-200), false, PlayOutcome::None},
        {"200.01 below the centre, no video", endless(-200.01f), true, PlayOutcome::Fell},
        {"above the centre", endless(150), false, PlayOutcome::None},
        {"no camera", with(endless(-900), [](EndCheck& c) { c.cameraY.reset(); }), false, PlayOutcome::None},
        // The continue offer: every condition must hold.
        {"video", with(endless(-201), [](EndCheck& c) { c.videoAvailable = true; }), true,
         PlayOutcome::ContinueOffered},
        {"video, offer made", with(endless(-201), [](EndCheck& c) { c.videoAvailable = c.offerMade = true; }),
         true, PlayOutcome::Fell},
        {"video, 30 s",
         with(endless(-201),
              [](EndCheck& c) {
                  // The other conditions of the offer hold here, so the mode alone turns it into a
                  // plain fall. The rows below isolate one condition each in the same way.
                  c.videoAvailable = true;
                  c.mode = 30;
              }),
         true, PlayOutcome::Fell},
        {"video, 60 s",
         with(endless(-201),
              [](EndCheck& c) {
                  c.videoAvailable = true;
                  c.mode = 60;
              }),
         true, PlayOutcome::Fell},
        {"video, tutorial past its first step",
         with(endless(-201),
              [](EndCheck& c) {
                  c.videoAvailable = true;
                  c.tutorialIndex = 1;
              }),
         true, PlayOutcome::Fell},
        {"video, no pop-up",
         with(endless(-201),
              [](EndCheck& c) {
                  c.videoAvailable = true;
                  c.hasContinuePopUp = false;
              }),
         true, PlayOutcome::Fell},
        {"video, a stage below 0",
         with(endless(-201),
              [](EndCheck& c) {
                  c.videoAvailable = true;
                  // A negative stage is still judged like an endless play, by the view and ending
                  // as Fell, but it gets no offer.
                  c.stage = -1;
              }),
         true, PlayOutcome::Fell},
        // A mission whose camera follows is judged by the view as well; the plate decides the rest.
        {"mission, camera follows, down far above the plate",
         with(mission(0, 900),
              [](EndCheck& c) {
                  c.cameraFollows = true;
                  // 1100.01 - 900 = 200.01, just past the view's limit of 200, so the character is
                  // down. At 900 above the plate it is too far away to have reached it, and no
                  // outcome is raised.
                  c.cameraY = 1100.01f;
              }),
         true, PlayOutcome::None},
        {"mission, camera follows, down beside the tower",
         with(mission(181, 900),
              [](EndCheck& c) {
                  c.cameraFollows = true;
                  // The same height as in the row before, but x 181 lies beyond 180, and being off
                  // the tower counts at whatever distance from the plate.
                  c.cameraY = 1100.01f;
              }),
         true, PlayOutcome::FellOffTower},
        // Once the camera stopped: down below 95 above the plate's object.
        {"95 above the plate", mission(0, 95), false, PlayOutcome::None},
        {"94.99 above the plate", mission(0, 94.99f), true, PlayOutcome::ReachedPlate},
        {"resting on a last row", mission(0, 106), false, PlayOutcome::None},
        {"resting on the plate", mission(0, 36), true, PlayOutcome::ReachedPlate},
        {"no plate", with(mission(0, 36), [](EndCheck& c) { c.floorY.reset(); }), false, PlayOutcome::None},
        // Beyond ±180 the character is off the tower, wherever it is.
        {"x 180", mission(180, 36), true, PlayOutcome::ReachedPlate},
        {"x 180.01", mission(180.01f, 36), true, PlayOutcome::FellOffTower},
        {"x -180", mission(-180, 36), true, PlayOutcome::ReachedPlate},
        {"x -180.01", mission(-180.01f, 36), true, PlayOutcome::FellOffTower},
        {"x 180.01 with no plate to come down to",
         with(mission(180.01f, 36), [](EndCheck& c) { c.floorY.reset(); }), false, PlayOutcome::None},
        // Within 135 of the plate's object it stands on the plate; further below it does not.
        {"134.99 below the plate", mission(0, -134.99f), true, PlayOutcome::ReachedPlate},
        {"135 below the plate", mission(0, -135), true, PlayOutcome::None},
        // After the wait: the clear, first or again.
        {"after the wait", with(mission(0, 36), [](EndCheck& c) { c.waitingOnPlate = true; }), true,
         PlayOutcome::FirstClear},
        {"after the wait, cleared before",
         with(mission(0, 36), [](EndCheck& c) { c.waitingOnPlate = c.stageClearedBefore = true; }), true,
         PlayOutcome::ClearedAgain},
        {"after the wait, 135 below", with(mission(0, -135), [](EndCheck& c) { c.waitingOnPlate = true; }),
         true, PlayOutcome::None},
        {"after the wait, rolled off", with(mission(190, 36), [](EndCheck& c) { c.waitingOnPlate = true; }),
         true, PlayOutcome::FellOffTower},
        // A mission never offers a continue, and a stage 1 is a mission.
        {"mission with a video",
         with(mission(0, 36),
              [](EndCheck& c) {
                  c.videoAvailable = true;
                  // Everything for an offer is present, yet the plate decides: a stage of 1
                  // already makes the play a mission.
                  c.stage = 1;
              }),
         true, PlayOutcome::ReachedPlate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(judgeFrame(c.check)), nameOf(c.expected)) << c.what;
        // Checked apart from the outcome because a character can be down while the outcome is
        // None, as at 135 below the plate.
        EXPECT_EQ(characterIsDown(c.check), c.down) << c.what;
    }
}

TEST(PlayOutcome, TheTowerFollowsTheCharacterOverTheColumnOnly) {
    struct Case {
        float x;
        // The limit of 210 is exclusive on both sides: 209.99 is over the column, 210 is not.
        bool over;
    } cases[] = {{0, true}, {209.99f, true}, {210, false}, {-209.99f, true}, {-210, false}, {900, false}};
    for (const Case& c : cases) EXPECT_EQ(isOverColumn(c.x), c.over) << c.x;

    struct Below {
        float gap;  // character y − the tower's bottom
        int stage;
        // Stage 0 grows the tower below a gap of 850, and a mission stops its camera below 350
        // instead. At 349.99 stage 0 therefore grows and stage 3 stops; no row expects both.
        bool grows, stops;
    } below[] = {
        {849.99f, 0, true, false},  {850, 0, false, false},     {200, 0, true, false},
        {849.99f, 3, false, false}, {349.99f, 3, false, true},  {350, 3, false, false},
        {349.99f, 0, true, false},  {349.99f, 21, false, true},
    };
    for (const Below& b : below) {
        SCOPED_TRACE(std::to_string(b.gap) + " above the bottom, stage " + std::to_string(b.stage));
        // The bottom lies at -1000 and the character at bottom plus gap, for example -150.01 for
        // 849.99, so the functions must work on the difference and not on the height alone.
        EXPECT_EQ(towerNeedsChunk(-1000 + b.gap, -1000, b.stage), b.grows);
        EXPECT_EQ(missionCameraStops(-1000 + b.gap, -1000, b.stage), b.stops);
    }
}

TEST(PlayOutcome, AFirstClearFromStageSevenOnGivesItsCharacter) {
    struct Case {
        int stage;
        // From stage 7 on the number is the stage plus 42: 7 gives 49 and 21 gives 63. Earlier
        // stages, and 0, give none.
        std::optional<int> character;
    } cases[] = {{1, std::nullopt}, {6, std::nullopt}, {7, 49}, {8, 50}, {21, 63}, {0, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(missionCharacter(c.stage), c.character) << c.stage;
}

TEST(PlayOutcome, EachOutcomeSettlesAndEndsThePlayAsItsRowSays) {
    struct Case {
        PlayOutcome outcome;
        bool settles;
        // Settling and ending are separate: FirstClear settles without ending the play, and the
        // two reward outcomes end it without settling again.
        std::optional<PlayEnd> end;
    } cases[] = {
        {PlayOutcome::None, false, std::nullopt},
        {PlayOutcome::ContinueOffered, true, std::nullopt},
        {PlayOutcome::Fell, true, PlayEnd{false, 0, true}},
        {PlayOutcome::FellOffTower, true, PlayEnd{false, 0.5f, true}},
        {PlayOutcome::ReachedPlate, false, std::nullopt},
        {PlayOutcome::ClearedAgain, true, PlayEnd{true, 1.0f, true}},
        {PlayOutcome::FirstClear, true, std::nullopt},
        {PlayOutcome::TimeUp, true, PlayEnd{false, 0.5f, true}},
        {PlayOutcome::OfferClosed, false, std::nullopt},
        {PlayOutcome::RewardTaken, false, PlayEnd{true, 0, true}},
        {PlayOutcome::DoubledRewardTaken, false, PlayEnd{true, 0.5f, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.outcome));
        EXPECT_EQ(settlesCountUp(c.outcome), c.settles);
        const std::optional<PlayEnd> end = playEndFor(c.outcome);
        ASSERT_EQ(end.has_value(), c.end.has_value());
        // When neither side has an end there is nothing more to compare, and reading through the
        // empty optional would be undefined.
        if (!end) continue;
        EXPECT_EQ(end->isClear, c.end->isClear);
        EXPECT_EQ(end->delayTime, c.end->delayTime);
        EXPECT_EQ(end->showAds, c.end->showAds);
    }
}

TEST(PlayOutcome, TheSkyMovesOnAtEachMultipleOf300Reached) {
    struct Case {
        int score;
        // Just an exact multiple counts: 305 is past 300 and does not move the sky, so one
        // multiple cannot move it again at later scores.
        bool moves;
    } cases[] = {{300, true}, {295, false}, {305, false}, {600, true}, {900, true}, {5, false}, {1200, true}};
    for (const Case& c : cases) EXPECT_EQ(skyMovesOnAt(c.score), c.moves) << c.score;
}

}  // namespace
}  // namespace st
