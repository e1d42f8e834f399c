#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/jni_env.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "game/data/data_types.h"
#include "game/data/settings/project_setting.h"
#include "game/services/jni_native_bridge.h"
#include "game/services/native_module.h"
#include "game/services/native_plugin.h"
#include "game/services/plugin_methods.h"
#include "tests/game/services/native_test_support.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::LogLevel;
using test::CallbackRecorder;

// The fixture passes just "CommonPlugin" to Init, so the package prefix has to be added on the way
// to this full name.
constexpr const char* kStandIn = "com.stacktumble.game.CommonPlugin";
// Mixes Japanese, quotes, a line break and an emoji. JNI's modified UTF-8 writes the emoji as a
// surrogate pair, unlike standard UTF-8, so a plain byte copy between the two would show up as a
// mismatch.
constexpr const char* kOddText = "ランク #1 & \"上位\"\n😀";

// One VM per process: JNI cannot make a second one after the first is gone.
void ensureVm() {
    // The static initialiser runs once and keeps its result, so after a failed start later tests
    // report the failure without trying again.
    static bool made = [] {
        // The option below points into this string, so it has to stay alive until JNI_CreateJavaVM
        // returns.
        std::string classPath = std::string("-Djava.class.path=") + ST_JAVA_CLASS_PATH;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return false;
        eng::Jni::setVm(vm);
        return true;
    }();
    ASSERT_TRUE(made) << "JNI_CreateJavaVM failed";
}

// What the stand-in recorded since the last read, one call per line.
std::string takeJavaCalls() {
    JNIEnv* env = eng::Jni::env();
    jclass cls = eng::Jni::findClass(env, kStandIn);
    jmethodID take = env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, take));
    std::string out = eng::Jni::toUtf8(env, text);
    // This thread does not return to Java code, which is what would normally release local
    // references, so they are deleted by hand.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return out;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureVm();
        // Cleared here and again in TearDown, so that project settings cached by one test do not
        // carry over to another.
        ProjectSetting::ForgetEntity();
        registerDataTypes(eng::ComponentRegistry::of(engine_));
        eng::Resources::of(engine_).setRoots({ST_SOURCE_CONTENT_DIR});
        engine_.addModule(std::make_shared<NativeModule>(std::make_unique<JniNativeBridge>()));
        // Callbacks are addressed by object name, so the objects carry the same NativeTarget names
        // that the tests later pass to emit.
        manager_ = engine_.createObject(NativeTarget::NativeManager);
        managerCallbacks_ = manager_->addComponent<CallbackRecorder>();
        rankCallbacks_ = engine_.createObject(NativeTarget::RankingLabel)->addComponent<CallbackRecorder>();
        manager_->addComponent<NativePlugin>()->Init("CommonPlugin");
        takeJavaCalls();
    }
    void TearDown() override { ProjectSetting::ForgetEntity(); }

    // Usable once SetUp has added the NativeModule, since it goes through the current module.
    NativeBridge& bridge() { return *NativeModule::current(); }
    // Sends a callback from a Java thread of the stand-in.
    void emit(const std::string& target, const std::string& method, const std::string& argument) {
        bridge().call("emit", {target, method, argument});
    }

    // Declared before the engine, so it is built first and destroyed last and can capture messages
    // from the engine's whole life.
    eng::LogCapture log_;
    eng::test::TestEngine engine_;
    eng::SceneObject* manager_ = nullptr;
    CallbackRecorder* managerCallbacks_ = nullptr;
    CallbackRecorder* rankCallbacks_ = nullptr;
};

TEST_F(JniBridgeTest, CreatesThePluginClassNamedAfterTheApplicationIdentifier) {
    EXPECT_TRUE(log_.contains(LogLevel::Info, std::string("ネイティブプラグイン名 : ") + kStandIn));
    EXPECT_TRUE(bridge().hasPlugin());
    EXPECT_EQ(log_.count(LogLevel::Error, ""), 0);
}

// Arguments made from each table signature; the stand-in records them as Java sees them.
TEST_F(JniBridgeTest, EveryTableMethodReachesJavaWithItsSignature) {
    std::string expected;
    for (const PluginMethod& m : kPluginMethods) {
        std::vector<NativeArg> args;
        std::string shown;
        // Keeps the parameter part alone: for "(IZ)V" the closing bracket is at index 3, so two
        // characters from index 1 give "IZ".
        std::string_view sig = m.signature.substr(1, m.signature.find(')') - 1);
        for (std::size_t i = 0; i < sig.size(); i++) {
            if (!shown.empty()) shown += ",";
            if (sig[i] == 'I') {
                args.emplace_back(static_cast<std::int32_t>(40 + args.size()));
                // The argument has already been added, so size() is one higher than when its value
                // was made; the first integer is 40 both as sent and as shown.
                shown += std::to_string(40 + args.size() - 1);
            } else if (sig[i] == 'Z') {
                args.emplace_back(true);
                shown += "true";
            } else {
                // The position is appended so that two strings in one call differ and swapped
                // arguments are noticed.
                std::string text = kOddText + std::to_string(args.size());
                args.emplace_back(text);
                shown += text;
                // Jumps to the end of the class name; otherwise each of its letters would be taken
                // for a further parameter.
                i = sig.find(';', i);
            }
        }
        // Checks the test's own arguments first: a parameter type the loop does not know would
        // become a string and give a different signature here.
        ASSERT_EQ(eng::javaSignature(args, m.isStatic ? "Z" : "V"), m.signature) << m.name;
        if (m.isStatic) {
            EXPECT_TRUE(bridge().callStatic(std::string(m.name))) << m.name;
        } else {
            bridge().call(std::string(m.name), args);
        }
        expected += (expected.empty() ? "" : "\n") + std::string(m.name) + "(" + shown + ")";
    }
    // One comparison of the whole record also checks the order of the calls and that none was sent
    // twice.
    EXPECT_EQ(takeJavaCalls(), expected);
    EXPECT_EQ(log_.count(LogLevel::Error, ""), 0);
}

TEST_F(JniBridgeTest, AWrongSignatureFailsLoudlyAndSendsNothing) {
    struct Case {
        std::string method;
        std::vector<NativeArg> args;
        std::string named;
    };
    // The signature is built from the arguments given, so {1, true} looks for (IZ)V. The cases
    // cover wrong types, a missing argument and an unknown method name, and the error must name
    // what was looked up.
    const std::vector<Case> cases = {
        {"reportScore", {1, true}, "CommonPlugin.reportScore (IZ)V"},
        {"showOptionalAd", {"5"}, "CommonPlugin.showOptionalAd (Ljava/lang/String;)V"},
        {"updateAd", {}, "CommonPlugin.updateAd ()V"},
        {"showLeaderBoard0", {0}, "CommonPlugin.showLeaderBoard0 (I)V"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that an earlier error cannot satisfy the check.
        log_.clear();
        bridge().call(c.method, c.args);
        EXPECT_TRUE(log_.contains(LogLevel::Error, c.named)) << c.named;
    }
    log_.clear();
    EXPECT_FALSE(bridge().callStatic("showWallAd"));  // an instance method, not static
    EXPECT_TRUE(log_.contains(LogLevel::Error, "CommonPlugin.showWallAd ()Z"));
    EXPECT_EQ(takeJavaCalls(), "");
}

// Makes the calls from a frame hook, as the game's managers do.
class CallerInFrame : public eng::Component {
public:
    std::function<void()> calls;
    // Stays -1 until the calls are made, then holds that frame's number for comparison with the
    // frames of delivery.
    std::int64_t calledIn = -1;
    void onUpdate() override {
        if (calledIn >= 0) return;
        calledIn = engine().time().frameCount();
        calls();
    }
};

TEST_F(JniBridgeTest, CallbacksArriveOnTheMainLoopInALaterFrame) {
    auto* caller = engine_.createObject("Caller")->addComponent<CallerInFrame>();
    caller->calls = [&] {
        bridge().call("_ShowMovieAd", {});  // answers on the calling thread, inside the call
        emit(NativeTarget::NativeManager, "OnInitNative", "true");
        emit(NativeTarget::NativeManager, "PreparedMovieAd", "");
        emit(NativeTarget::NativeManager, "StartInterstial", "");
        emit(NativeTarget::NativeManager, "FinishInterstial", "");
        emit(NativeTarget::RankingLabel, "UpdateRanking", "12");
        emit(NativeTarget::NativeManager, "Echo", kOddText);
        EXPECT_TRUE(managerCallbacks_->received.empty()) << "delivered inside the call";
    };
    // Six callbacks go to the manager: the movie answer and five of the emitted ones. The ranking
    // one lands in the other recorder.
    ASSERT_TRUE(test::runFramesUntil(engine_, [&] { return managerCallbacks_->received.size() >= 6; }));

    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : managerCallbacks_->received) {
        EXPECT_GT(r.frame, caller->calledIn) << r.method;
        got.emplace_back(r.method, r.argument);
    }
    // The order of sending must survive, although the first answer comes on the calling thread and
    // the rest from Java threads.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FinishedPlayingMovieAd", "true"},
        {"OnInitNative", "true"},
        {"PreparedMovieAd", ""},
        {"StartInterstial", ""},
        {"FinishInterstial", ""},
        {"Echo", kOddText},
    };
    EXPECT_EQ(got, expected);
    ASSERT_EQ(rankCallbacks_->received.size(), 1u);
    EXPECT_EQ(rankCallbacks_->received[0].method, "UpdateRanking");
    EXPECT_EQ(rankCallbacks_->received[0].argument, "12");
    EXPECT_GT(rankCallbacks_->received[0].frame, caller->calledIn);
}

// Covers both ways a target can be missing: an object that exists but is inactive, and a name no
// object has.
TEST_F(JniBridgeTest, ACallbackForAnObjectThatIsGoneOrInactiveIsDropped) {
    rankCallbacks_->object().setActive(false);
    emit(NativeTarget::RankingLabel, "UpdateRanking", "2");
    emit("ResultScreenLabel", "UpdateRanking", "3");
    engine_.frame(1.0f / 60);
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no active object 'RankingLabel'"));
    EXPECT_TRUE(log_.contains(LogLevel::Warning, "no active object 'ResultScreenLabel'"));
    EXPECT_TRUE(rankCallbacks_->received.empty());
    EXPECT_TRUE(managerCallbacks_->received.empty());
    // Undeliverable callbacks leave the queue as well, so they are not kept for a target that
    // appears later.
    EXPECT_EQ(bridge().callbacks().size(), 0u);
}

}  // namespace
}  // namespace st
