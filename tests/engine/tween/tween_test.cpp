#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

constexpr float kTol = 1e-4f;

// A value driven through getter/setter lambdas that counts how often each is used.
template <class V>
struct Prop {
    V value{};
    int gets = 0;
    int sets = 0;

    std::function<V()> getter() {
        return [this] {
            ++gets;
            return value;
        };
    }
    std::function<void(V)> setter() {
        return [this](V v) {
            ++sets;
            value = v;
        };
    }
};

template <class T>
std::shared_ptr<T> linear(std::shared_ptr<T> tween) {
    tween->setEase(Ease::Linear);
    return tween;
}

// Space-separated record of callback names, easy to compare as a whole.
struct Journal {
    std::string text;
    std::function<void()> note(std::string name) {
        return [this, name] { text += text.empty() ? name : " " + name; };
    }
};

constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InOutSine,
                              Ease::OutBack, Ease::OutBounce};

TEST(Ease, EndsAreExactAndInputIsClamped) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(applyEase(e, 0.0f), 0.0f);
        EXPECT_EQ(applyEase(e, 1.0f), 1.0f);
        EXPECT_EQ(applyEase(e, -0.5f), 0.0f);
        EXPECT_EQ(applyEase(e, 1.5f), 1.0f);
    }
}

TEST(Ease, InteriorValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},         {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
        {Ease::OutBounce, 0.25f, 0.47265625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},    {Ease::OutBounce, 0.95f, 0.98453125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t=" << c.t);
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(ValueTween, TakesItsStartValueWhenFirstPlacedAndEndsExactly) {
    TweenManager tm;
    Prop<float> p;
    int completions = 0;
    auto tween = tm.to(p.getter(), p.setter(), 10.0f, 1.0f);  // default ease: OutQuad
    tween->onComplete([&] { ++completions; });
    p.value = 2.0f;

    tm.advance(0.0f);
    EXPECT_EQ(p.gets, 0);
    EXPECT_EQ(p.sets, 0);

    tm.advance(0.5f);
    EXPECT_EQ(p.gets, 1);
    EXPECT_NEAR(p.value, 2.0f + 8.0f * 0.75f, kTol);
    EXPECT_TRUE(tween->isActive());

    tm.advance(0.5f);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween->completedLoops(), 1);
    EXPECT_EQ(tm.activeCount(), 0u);

    int sets = p.sets;
    tm.advance(1.0f);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.gets, 1);
}

TEST(ValueTween, DelayRunsOutBeforeTheStartValueIsTaken) {
    TweenManager tm;
    Prop<float> p;
    auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
    tween->setDelay(0.5f);

    tm.advance(0.3f);
    EXPECT_EQ(p.gets + p.sets, 0);
    p.value = 4.0f;
    tm.advance(0.2f);  // the delay ends exactly: placed at its start
    EXPECT_EQ(p.gets, 1);
    EXPECT_NEAR(p.value, 4.0f, kTol);
    tm.advance(0.5f);
    EXPECT_NEAR(p.value, 7.0f, kTol);

    // One step through the delay carries the rest into the tween.
    Prop<float> q;
    linear(tm.to(q.getter(), q.setter(), 10.0f, 1.0f))->setDelay(0.5f);
    tm.advance(0.7f);
    EXPECT_NEAR(q.value, 2.0f, kTol);
}

TEST(ValueTween, ZeroDurationJumpsToTheEndOnFirstAdvance) {
    TweenManager tm;
    Prop<Vec3> p;
    int completions = 0;
    tm.to(p.getter(), p.setter(), Vec3{1, 2, 3}, 0.0f)->onComplete([&] { ++completions; });
    EXPECT_EQ(tm.activeCount(), 1u);
    tm.advance(0.016f);
    EXPECT_EQ(p.value, (Vec3{1, 2, 3}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tm.activeCount(), 0u);
}

TEST(ValueTween, PausedTweenNeitherMovesNorCountsDownItsDelay) {
    TweenManager tm;
    Prop<float> p;
    auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
    tween->setDelay(0.2f);
    tween->pause();
    EXPECT_FALSE(tween->isPlaying());
    tm.advance(1.0f);
    EXPECT_EQ(p.sets, 0);

    tween->play();
    tm.advance(0.1f);
    EXPECT_EQ(p.sets, 0);  // 0.1 s of delay left
    tm.advance(0.6f);
    EXPECT_NEAR(p.value, 5.0f, kTol);
}

TEST(TweenLoops, RestartYoyoAndEndlessLoopsAcrossSmallAndLargeSteps) {
    struct Step {
        float dt;
        float value;
        int completedLoops;
        bool active;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Step> steps;
    };
    // A linear 0 -> 10 tween of one second.
    const Case cases[] = {
        {"restart x3",
         3,
         LoopType::Restart,
         {{0.5f, 5, 0, true},
          {1.0f, 5, 1, true},
          {0.5f, 0, 2, true},
          {0.75f, 7.5f, 2, true},
          {0.25f, 10, 3, false}}},
        {"restart x3 in one step", 3, LoopType::Restart, {{2.5f, 5, 2, true}, {5.0f, 10, 3, false}}},
        {"yoyo x4",
         4,
         LoopType::Yoyo,
         {{0.5f, 5, 0, true},
          {0.75f, 7.5f, 1, true},
          {1.0f, 2.5f, 2, true},
          {1.0f, 7.5f, 3, true},
          {0.75f, 0, 4, false}}},
        {"yoyo x3 in one step", 3, LoopType::Yoyo, {{2.5f, 5, 2, true}, {10.0f, 10, 3, false}}},
        {"endless restart", -1, LoopType::Restart, {{7.25f, 2.5f, 7, true}, {0.75f, 0, 8, true}}},
        {"endless yoyo", -1, LoopType::Yoyo, {{7.25f, 7.5f, 7, true}, {100.5f, 2.5f, 107, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tm;
        Prop<float> p;
        int completions = 0;
        auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
        tween->setLoops(c.loops, c.type).onComplete([&] { ++completions; });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            const Step& s = c.steps[i];
            tm.advance(s.dt);
            EXPECT_NEAR(p.value, s.value, kTol);
            EXPECT_EQ(tween->completedLoops(), s.completedLoops);
            EXPECT_EQ(tween->isActive(), s.active);
            EXPECT_EQ(completions, s.active ? 0 : 1);
        }
        EXPECT_EQ(p.gets, 1);  // later loops replay the first start value
    }
}

TEST(TweenDirection, PlayBackwardsFromTheMiddleFinishesAtTheStartAndCanBeReplayed) {
    TweenManager tm;
    Prop<float> p;
    int completions = 0;
    auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
    tween->onComplete([&] { ++completions; });

    tm.advance(0.6f);
    tween->playBackwards();
    EXPECT_TRUE(tween->isBackwards());
    tm.advance(0.2f);
    EXPECT_NEAR(p.value, 4.0f, kTol);
    tm.advance(1.0f);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(completions, 1);

    tween->playBackwards();  // already at the start: stays finished
    EXPECT_FALSE(tween->isActive());

    tween->playForward();  // held here, so the manager still has it
    EXPECT_TRUE(tween->isActive());
    tm.advance(0.5f);
    EXPECT_NEAR(p.value, 5.0f, kTol);
    tm.advance(1.0f);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(p.gets, 1);
}

TEST(TweenDirection, PlayBackwardsRewindsThroughPlayedLoops) {
    TweenManager tm;
    Prop<float> p;
    auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
    tween->setLoops(2);
    tm.advance(1.5f);
    ASSERT_EQ(tween->completedLoops(), 1);
    tween->playBackwards();
    tm.advance(0.75f);
    EXPECT_NEAR(p.value, 7.5f, kTol);
    EXPECT_EQ(tween->completedLoops(), 0);
    tm.advance(1.0f);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_FALSE(tween->isActive());
}

TEST(TweenKill, WithoutCompleteStopsWhereItIs) {
    TweenManager tm;
    Prop<float> p;
    int completions = 0;
    auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
    tween->onComplete([&] { ++completions; });
    tm.advance(0.4f);
    tween->kill();
    EXPECT_TRUE(tween->isKilled());
    EXPECT_EQ(tm.activeCount(), 0u);
    int sets = p.sets;
    tween->playForward();  // a killed tween stays dead
    tm.advance(1.0f);
    EXPECT_NEAR(p.value, 4.0f, kTol);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(completions, 0);
}

TEST(TweenKill, WithCompleteJumpsToTheEndAndCompletesOnce) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float before;
        float expected;
    };
    const Case cases[] = {
        {"once", 1, LoopType::Restart, 0.4f, 10},
        {"before it started", 1, LoopType::Restart, 0.0f, 10},
        {"yoyo x2 ends at the start", 2, LoopType::Yoyo, 0.4f, 3},
        {"endless: end of the current loop", -1, LoopType::Yoyo, 1.25f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tm;
        Prop<float> p;
        p.value = 3.0f;  // the start
        int completions = 0;
        auto tween = linear(tm.to(p.getter(), p.setter(), 10.0f, 1.0f));
        tween->setLoops(c.loops, c.type).onComplete([&] { ++completions; });
        tm.advance(c.before);
        tween->kill(true);
        EXPECT_NEAR(p.value, c.expected, kTol);
        EXPECT_TRUE(tween->isKilled());
        EXPECT_EQ(completions, 1);
        tween->kill(true);
        tm.advance(1.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tm.activeCount(), 0u);
    }
}

TEST(Sequence, AppendJoinIntervalAndCallbacksOverRestartLoops) {
    TweenManager tm;
    Prop<Vec3> scale;
    scale.value = {1, 1, 1};
    Prop<float> alpha;
    Journal log;

    auto seq = tm.sequence();
    seq->appendCallback(log.note("start"))                                           // 0
        .append(linear(tm.to(scale.getter(), scale.setter(), Vec3{2, 2, 2}, 1.0f)))  // 0..1
        .join(linear(tm.to(alpha.getter(), alpha.setter(), 1.0f, 0.5f)))             // 0..0.5
        .appendCallback(log.note("mid"))                                             // 1
        .append(linear(tm.to(scale.getter(), scale.setter(), Vec3{3, 3, 3}, 1.0f)))  // 1..2
        .appendInterval(0.5f)                                                        // 2..2.5
        .appendCallback(log.note("end"));                                            // 2.5
    seq->setLoops(3).onComplete(log.note("done"));
    EXPECT_FLOAT_EQ(seq->duration(), 2.5f);
    EXPECT_EQ(tm.activeCount(), 1u);  // nested tweens are the sequence's

    struct Step {
        float dt;
        float scale;
        float alpha;
        const char* log;
    };
    const Step steps[] = {
        {0.25f, 1.25f, 0.5f, "start"},
        {0.75f, 2.0f, 1.0f, "start mid"},
        {0.5f, 2.5f, 1.0f, "start mid"},  // the second scale tween starts from the first's end
        {0.75f, 3.0f, 1.0f, "start mid"},
        {0.5f, 1.25f, 0.5f, "start mid end start"},  // loop 2 replays the same values
        {4.25f, 3.0f, 1.0f, "start mid end start mid end start mid"},
        {0.5f, 3.0f, 1.0f, "start mid end start mid end start mid end done"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.log);
        tm.advance(s.dt);
        EXPECT_NEAR(scale.value.x, s.scale, kTol);
        EXPECT_NEAR(scale.value.z, s.scale, kTol);
        EXPECT_NEAR(alpha.value, s.alpha, kTol);
        EXPECT_EQ(log.text, s.log);
    }
    EXPECT_FALSE(seq->isActive());
    EXPECT_EQ(seq->completedLoops(), 3);
    EXPECT_EQ(scale.gets, 2);  // once per scale tween, never again on later loops
    EXPECT_EQ(alpha.gets, 1);
    EXPECT_EQ(tm.activeCount(), 0u);
}

TEST(Sequence, LayoutOfJoinInsertAndPrependInterval) {
    TweenManager tm;
    Prop<float> a, b, c, d;
    int called = 0;
    auto seq = tm.sequence();
    seq->append(linear(tm.to(a.getter(), a.setter(), 1.0f, 1.0f)))         // 0..1
        .appendInterval(0.5f)                                              // 1..1.5
        .append(linear(tm.to(b.getter(), b.setter(), 1.0f, 1.0f)))         // 1.5..2.5
        .join(linear(tm.to(c.getter(), c.setter(), 1.0f, 0.5f)))           // 1.5..2
        .insert(0.25f, linear(tm.to(d.getter(), d.setter(), 1.0f, 0.5f)))  // 0.25..0.75
        .insertCallback(2.25f, [&] { ++called; })
        .prependInterval(1.0f);  // everything one second later
    EXPECT_FLOAT_EQ(seq->duration(), 3.5f);

    struct Step {
        float at;
        float a, b, c, d;
        int called;
        int untouchedGets;  // gets of b and c: 0 until the playhead reaches them
    };
    const Step steps[] = {
        {0.5f, 0, 0, 0, 0, 0, 0},      {1.5f, 0.5f, 0, 0, 0.5f, 0, 0}, {2.75f, 1, 0.25f, 0.5f, 1, 0, 2},
        {3.25f, 1, 0.75f, 1, 1, 1, 2}, {3.5f, 1, 1, 1, 1, 1, 2},
    };
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "t=" << s.at);
        tm.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(a.value, s.a, kTol);
        EXPECT_NEAR(b.value, s.b, kTol);
        EXPECT_NEAR(c.value, s.c, kTol);
        EXPECT_NEAR(d.value, s.d, kTol);
        EXPECT_EQ(called, s.called);
        EXPECT_EQ(b.gets + c.gets, s.untouchedGets);
    }
    EXPECT_EQ(a.gets, 1);  // reached at 1.0, not at the sequence's start
    EXPECT_FALSE(seq->isActive());
}

TEST(Sequence, TweensReachedInOneStepTakeStartValuesInTimeOrder) {
    TweenManager tm;
    Prop<float> x, late;
    x.value = 1.0f;
    auto seq = tm.sequence();
    seq->append(linear(tm.to(x.getter(), x.setter(), 2.0f, 1.0f)))
        .append(linear(tm.to(x.getter(), x.setter(), 3.0f, 1.0f)))
        .insert(3.0f, linear(tm.to(late.getter(), late.setter(), 10.0f, 1.0f)));

    tm.advance(1.5f);
    EXPECT_NEAR(x.value, 2.5f, kTol);  // the second tween started from 2, not from 1
    EXPECT_EQ(late.gets + late.sets, 0);
    late.value = 6.0f;
    tm.advance(2.0f);
    EXPECT_NEAR(x.value, 3.0f, kTol);
    EXPECT_NEAR(late.value, 8.0f, kTol);  // its start value was taken on reaching it

    // Finished tweens leave their property alone while the sequence plays on.
    x.value = 42.0f;
    tm.advance(0.25f);
    EXPECT_EQ(x.value, 42.0f);
    EXPECT_NEAR(late.value, 9.0f, kTol);
}

TEST(Sequence, CallbacksAtTimeZeroFireWhenTheSequenceStarts) {
    TweenManager tm;
    int plain = 0, delayed = 0;
    tm.sequence()->insertCallback(0.0f, [&] { ++plain; }).appendInterval(1.0f);
    tm.sequence()->insertCallback(0.0f, [&] { ++delayed; }).appendInterval(1.0f).setDelay(0.5f);

    tm.advance(0.0f);
    EXPECT_EQ(plain + delayed, 0);
    tm.advance(0.25f);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(delayed, 0);
    tm.advance(0.25f);  // the delay runs out exactly
    EXPECT_EQ(delayed, 1);
    tm.advance(0.25f);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(delayed, 1);
}

TEST(Sequence, YoyoFiresCallbacksCrossedBackwardsOncePerCrossing) {
    TweenManager tm;
    Prop<float> x;
    Journal log;
    auto seq = tm.sequence();
    seq->appendCallback(log.note("a"))
        .append(linear(tm.to(x.getter(), x.setter(), 10.0f, 2.0f)))
        .insertCallback(1.0f, log.note("b"))
        .appendCallback(log.note("c"));
    seq->setLoops(3, LoopType::Yoyo).onComplete(log.note("done"));

    struct Step {
        float dt;
        float x;
        const char* log;
    };
    const Step steps[] = {
        {0.5f, 2.5f, "a"},       {1.0f, 7.5f, "a b"},
        {1.0f, 7.5f, "a b c"},  // turned at the end: c fires once
        {1.0f, 2.5f, "a b c b"}, {2.5f, 10.0f, "a b c b a b c done"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.log);
        tm.advance(s.dt);
        EXPECT_NEAR(x.value, s.x, kTol);
        EXPECT_EQ(log.text, s.log);
    }
    EXPECT_FALSE(seq->isActive());
}

TEST(Sequence, EndlessLoopsFireEveryCrossingOfOneLargeStep) {
    TweenManager tm;
    int fired = 0;
    auto seq = tm.sequence();
    seq->appendInterval(1.0f).insertCallback(0.5f, [&] { ++fired; }).setLoops(-1);
    tm.advance(3.75f);
    EXPECT_EQ(fired, 4);
    tm.advance(0.5f);
    EXPECT_EQ(fired, 4);
    tm.advance(0.25f);
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(seq->isActive());
}

TEST(Sequence, PlayBackwardsFromTheMiddleRewindsValuesAndCallbacks) {
    TweenManager tm;
    Prop<Vec3> scale;
    scale.value = {1, 1, 1};
    Prop<float> later;
    Journal log;
    auto seq = tm.sequence();
    seq->append(linear(tm.to(scale.getter(), scale.setter(), Vec3{2, 2, 2}, 1.0f)))
        .append(linear(tm.to(scale.getter(), scale.setter(), Vec3{3, 3, 3}, 1.0f)))
        .append(linear(tm.to(later.getter(), later.setter(), 5.0f, 1.0f)))
        .insertCallback(0.5f, log.note("half"))
        .insertCallback(1.5f, log.note("late"));
    seq->onComplete(log.note("done"));

    tm.advance(2.25f);
    seq->playBackwards();
    struct Step {
        float dt;
        float scale;
        float later;
        const char* log;
    };
    const Step steps[] = {
        {0.0f, 3.0f, 1.25f, "half late"},
        {0.5f, 2.75f, 0.0f, "half late"},  // back before its start: at its start value
        {1.0f, 1.75f, 0.0f, "half late late"},
        {0.5f, 1.25f, 0.0f, "half late late half"},
        {1.0f, 1.0f, 0.0f, "half late late half done"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.log);
        tm.advance(s.dt);
        EXPECT_NEAR(scale.value.x, s.scale, kTol);
        EXPECT_NEAR(later.value, s.later, kTol);
        EXPECT_EQ(log.text, s.log);
    }
    EXPECT_FALSE(seq->isActive());
    EXPECT_EQ(later.gets, 1);
}

TEST(Sequence, RestartLoopPutsEveryTweenBackToItsStart) {
    TweenManager tm;
    Prop<float> x, y;
    x.value = 1.0f;
    auto seq = tm.sequence();
    seq->appendInterval(0.5f)
        .append(linear(tm.to(x.getter(), x.setter(), 2.0f, 1.0f)))   // 0.5..1.5
        .append(linear(tm.to(x.getter(), x.setter(), 3.0f, 1.0f)))   // 1.5..2.5
        .append(linear(tm.to(y.getter(), y.setter(), 5.0f, 0.5f)));  // 2.5..3
    seq->setLoops(2);

    tm.advance(2.75f);
    EXPECT_NEAR(x.value, 3.0f, kTol);
    EXPECT_NEAR(y.value, 2.5f, kTol);
    tm.advance(0.5f);                  // 0.25 into the second loop, before every tween
    EXPECT_NEAR(x.value, 1.0f, kTol);  // the first tween's start, not the second's
    EXPECT_NEAR(y.value, 0.0f, kTol);
    tm.advance(1.0f);
    EXPECT_NEAR(x.value, 1.75f, kTol);
    EXPECT_EQ(x.gets, 2);
    EXPECT_EQ(y.gets, 1);
}

TEST(Sequence, NestedTweenKeepsItsDelayLoopsAndOnComplete) {
    TweenManager tm;
    Prop<float> pulse, next;
    int pulseDone = 0;
    auto p = linear(tm.to(pulse.getter(), pulse.setter(), 1.0f, 0.5f));
    p->setLoops(2, LoopType::Yoyo).setDelay(0.25f).onComplete([&] { ++pulseDone; });
    auto seq = tm.sequence();
    seq->append(p).append(linear(tm.to(next.getter(), next.setter(), 1.0f, 1.0f)));
    EXPECT_FLOAT_EQ(seq->duration(), 2.25f);

    tm.advance(0.2f);
    EXPECT_EQ(pulse.gets, 0);
    tm.advance(0.3f);  // 0.25 into the pulse
    EXPECT_NEAR(pulse.value, 0.5f, kTol);
    tm.advance(0.375f);  // its second loop, coming back
    EXPECT_NEAR(pulse.value, 0.75f, kTol);
    EXPECT_EQ(pulseDone, 0);
    tm.advance(0.625f);
    EXPECT_EQ(pulse.value, 0.0f);
    EXPECT_NEAR(next.value, 0.25f, kTol);
    EXPECT_EQ(pulseDone, 1);
    tm.advance(1.0f);
    EXPECT_EQ(pulseDone, 1);
    EXPECT_FALSE(seq->isActive());

    // Passing it again backwards rewinds it without completing it.
    seq->playBackwards();
    tm.advance(1.375f);
    EXPECT_NEAR(pulse.value, 0.75f, kTol);
    EXPECT_EQ(next.value, 0.0f);
    tm.advance(1.0f);
    EXPECT_FALSE(seq->isActive());
    EXPECT_EQ(pulseDone, 1);
}

TEST(Sequence, KillWithCompletePlaysEveryRemainingLoopAndKillWithoutStops) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        TweenManager tm;
        Prop<float> x;
        Journal log;
        auto seq = tm.sequence();
        seq->appendCallback(log.note("a"))
            .append(linear(tm.to(x.getter(), x.setter(), 1.0f, 1.0f)))
            .appendCallback(log.note("b"));
        seq->setLoops(2).onComplete(log.note("done"));
        tm.advance(0.5f);
        seq->kill(complete);
        tm.advance(5.0f);
        EXPECT_NEAR(x.value, complete ? 1.0f : 0.5f, kTol);
        EXPECT_EQ(log.text, complete ? "a b a b done" : "a");
        EXPECT_TRUE(seq->isKilled());
        EXPECT_EQ(tm.activeCount(), 0u);
    }
}

TEST(Sequence, CallbackKillingItsOwnSequence) {
    struct Case {
        bool complete;
        bool killerFirst;  // of two callbacks at the same time
        const char* log;
    };
    const Case cases[] = {
        {false, true, "a k"},
        {false, false, "a b k"},
        {true, true, "a k b c a k b c done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        TweenManager tm;
        Prop<float> first, second;
        Journal log;
        auto seq = tm.sequence();
        Sequence* self = seq.get();
        auto killer = [&log, self, complete = c.complete] {
            log.note("k")();
            self->kill(complete);
        };
        seq->appendCallback(log.note("a")).append(linear(tm.to(first.getter(), first.setter(), 1.0f, 1.0f)));
        seq->insertCallback(0.5f, c.killerFirst ? std::function<void()>(killer) : log.note("b"))
            .insertCallback(0.5f, c.killerFirst ? log.note("b") : std::function<void()>(killer))
            .append(linear(tm.to(second.getter(), second.setter(), 1.0f, 1.0f)))
            .appendCallback(log.note("c"));
        seq->setLoops(2).onComplete(log.note("done"));

        tm.advance(0.75f);
        tm.advance(5.0f);
        EXPECT_EQ(log.text, c.log);
        EXPECT_TRUE(seq->isKilled());
        EXPECT_EQ(tm.activeCount(), 0u);
        if (c.complete) {
            EXPECT_EQ(first.value, 1.0f);
            EXPECT_EQ(second.value, 1.0f);
        } else {
            EXPECT_NEAR(first.value, 0.5f, kTol);  // stopped at the callback's time, not at 0.75
            EXPECT_EQ(second.gets + second.sets, 0);
        }
    }
}

TEST(TweenManager, TweenCreatedByACallbackStartsOnTheNextAdvance) {
    TweenManager tm;
    Prop<float> x;
    std::shared_ptr<Tween> created;
    auto seq = tm.sequence();
    seq->appendInterval(0.5f).appendCallback(
        [&] { created = linear(tm.to(x.getter(), x.setter(), 1.0f, 1.0f)); });

    tm.advance(1.0f);
    ASSERT_TRUE(created);
    EXPECT_EQ(x.gets + x.sets, 0);
    EXPECT_EQ(tm.activeCount(), 1u);
    tm.advance(0.25f);
    EXPECT_NEAR(x.value, 0.25f, kTol);
}

TEST(TweenManager, NestedTweensAreDrivenOnlyByTheirSequence) {
    TweenManager tm;
    Prop<float> x;
    auto seq = tm.sequence();
    seq->append(linear(tm.to(x.getter(), x.setter(), 1.0f, 1.0f))).setDelay(0.5f);
    tm.advance(0.25f);
    EXPECT_EQ(x.gets + x.sets, 0);
    tm.advance(0.5f);
    EXPECT_NEAR(x.value, 0.25f, kTol);
    EXPECT_EQ(tm.activeCount(), 1u);
}

TEST(TweenManager, KillAllStopsEverything) {
    TweenManager tm;
    Prop<float> x, y;
    int completions = 0;
    tm.to(x.getter(), x.setter(), 1.0f, 1.0f)->onComplete([&] { ++completions; });
    tm.sequence()->append(tm.to(y.getter(), y.setter(), 1.0f, 1.0f));
    tm.advance(0.5f);
    tm.killAll();
    EXPECT_EQ(tm.activeCount(), 0u);
    int sets = x.sets + y.sets;
    tm.advance(1.0f);
    EXPECT_EQ(x.sets + y.sets, sets);
    EXPECT_EQ(completions, 0);
}

class TweenObjectTest : public ::testing::Test {
protected:
    eng::test::TestEngine engine;
    TweenManager& tm = eng::TweenManager::of(engine);
};

TEST_F(TweenObjectTest, PropertyTweensDriveTheirTarget) {
    SceneObject* parent = engine.createObject("Parent");
    parent->setLocalPosition({10, 0, 0});
    SceneObject* o = engine.createObject("Child", parent);
    linear(tm.move(*o, {12, 3, 0}, 1.0f));
    linear(tm.scale(*o, 3.0f, 1.0f));
    linear(tm.rotateLocal(*o, {0, 0, 90}, 1.0f));
    EXPECT_EQ(tm.activeCount(), 3u);
    tm.advance(0.5f);
    EXPECT_NEAR(o->position().x, 11.0f, kTol);
    EXPECT_NEAR(o->position().y, 1.5f, kTol);
    EXPECT_NEAR(o->localScale().y, 2.0f, kTol);
    EXPECT_NEAR(o->localEulerAngles().z, 45.0f, kTol);
    tm.advance(0.5f);
    EXPECT_NEAR(o->localPosition().x, 2.0f, kTol);
    EXPECT_NEAR(o->localPosition().y, 3.0f, kTol);
    EXPECT_EQ(o->localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(o->localEulerAngles(), (Vec3{0, 0, 90}));

    tm.moveLocal(*o, {0, 0, 0}, 0.5f)->setEase(Ease::Linear);
    tm.advance(0.25f);
    EXPECT_NEAR(o->localPosition().x, 1.0f, kTol);
}

TEST_F(TweenObjectTest, OwnerGoneKillsItsTweensWithoutCompleting) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> act;
    };
    const Case cases[] = {
        {"destroyed", [](SceneObject& o) { o.destroy(); }},
        {"deactivated", [](SceneObject& o) { o.setActive(false); }},
        {"parent deactivated", [](SceneObject& o) { o.parent()->setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = engine.createObject("Parent");
        SceneObject* o = engine.createObject("Child", parent);
        int completions = 0;
        auto own = tm.moveLocal(*o, {10, 0, 0}, 1.0f);
        own->setEase(Ease::Linear).onComplete([&] { ++completions; });
        Prop<float> x;
        auto nested = linear(tm.to(x.getter(), x.setter(), 1.0f, 1.0f, o));
        auto seq = tm.sequence();  // not owned: it plays on without the nested tween
        seq->append(nested).appendInterval(1.0f);
        tm.advance(0.5f);
        c.act(*o);
        tm.advance(1.0f);
        EXPECT_TRUE(own->isKilled());
        EXPECT_TRUE(nested->isKilled());
        EXPECT_NEAR(o->localPosition().x, 5.0f, kTol);
        EXPECT_NEAR(x.value, 0.5f, kTol);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(seq->isActive());
        tm.killAll();
        engine.frame(0.0f);  // frees the destroyed object
    }
}

TEST_F(TweenObjectTest, KillOwnedByReachesOnlyTheSubtree) {
    SceneObject* root = engine.createObject("Root");
    SceneObject* child = engine.createObject("Child", root);
    SceneObject* other = engine.createObject("Other");
    auto onChild = tm.scale(*child, 2.0f, 1.0f);
    auto onOther = tm.scale(*other, 2.0f, 1.0f);
    auto ownedSeq = tm.sequence(root);
    Prop<float> x;
    auto nestedOnChild = tm.to(x.getter(), x.setter(), 1.0f, 1.0f, child);
    auto freeSeq = tm.sequence();
    freeSeq->append(nestedOnChild);

    tm.killOwnedBy(*root);
    EXPECT_TRUE(onChild->isKilled());
    EXPECT_TRUE(ownedSeq->isKilled());
    EXPECT_TRUE(nestedOnChild->isKilled());
    EXPECT_FALSE(onOther->isKilled());
    EXPECT_FALSE(freeSeq->isKilled());
    EXPECT_EQ(tm.activeCount(), 2u);
}

}  // namespace
}  // namespace eng
