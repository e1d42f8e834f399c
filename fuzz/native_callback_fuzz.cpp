// libFuzzer target for the plug-in's callbacks: what the native side sends back (a target object, a
// method and a text argument) goes through the callback queue and the module's delivery to the
// managers the game makes at start-up and to the result screen's rank label. Input: one callback a
// line, "target<TAB>method<TAB>argument". The managers are made once; no frame runs per input.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_setup.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/layout/language.h"
#include "game/layout/words.h"
#include "game/services/ad_manager.h"
#include "game/services/native_bridge.h"
#include "game/services/native_module.h"
#include "game/services/percent_encoding.h"
#include "game/services/plugin_methods.h"
#include "game/services/ranking_label.h"

namespace {

// The native side, which the input plays; the game's calls into it go nowhere.
class SilentBridge : public st::NativeBridge {
public:
    bool createPlugin(const std::string&) override { return true; }
    bool hasPlugin() const override { return true; }
    void call(const std::string&, const std::vector<st::NativeArg>&) override {}
    bool callStatic(const std::string&) override { return false; }
};

struct Setup {
    fuzz::ScratchDir scratch;
    eng::Engine engine;
    st::NativeModule* module = nullptr;
    st::RankingLabel* rankLabel = nullptr;
    eng::Label* label = nullptr;

    Setup() {
        fuzz::quietLog();
        eng::registerEngineContent(engine);
        st::registerGameTypes(eng::ComponentRegistry::of(engine));
        eng::Resources::of(engine).setRoots({ST_SOURCE_CONTENT_DIR});
        eng::PrefStore::of(engine).useFile(scratch / "prefs.dat");
        eng::PrefStore::of(engine).load();
        engine.platform().dataDir = scratch.path().string();
        engine.addModule(std::make_shared<eng::UiModule>());
        engine.addModule(eng::AudioModule::forRun(true));
        auto native = std::make_shared<st::NativeModule>(std::make_unique<SilentBridge>());
        module = native.get();
        engine.addModule(native);
        st::MainManager::CreateSelf();
        eng::SceneObject* rank = engine.createObject(st::NativeTarget::RankingLabel);
        label = rank->addComponent<eng::Label>();
        rankLabel = rank->addComponent<st::RankingLabel>();
        engine.frame(1.0f / 60);  // the managers start
    }
};

std::vector<st::NativeCallback> callbacksOf(std::string_view input) {
    std::vector<st::NativeCallback> out;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        std::size_t a = line.find('\t');
        std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        st::NativeCallback c;
        c.target = std::string(line.substr(0, a));
        if (a != std::string_view::npos) c.method = std::string(line.substr(a + 1, b - a - 1));
        if (b != std::string_view::npos) c.argument = std::string(line.substr(b + 1));
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::vector<st::NativeCallback> callbacks = callbacksOf({reinterpret_cast<const char*>(data), size});
    if (callbacks.size() > 64) return 0;  // a frame's worth; more only repeats the same paths

    setup.rankLabel->oldValue = -1;
    setup.label->text.clear();
    st::NativeBridge& bridge = setup.module->bridge();
    for (const st::NativeCallback& c : callbacks) bridge.callbacks().post(c);
    bridge.callbacks().markDue();
    setup.module->onInput(setup.engine);
    fuzz::check(bridge.callbacks().size() == 0, "every due callback is delivered or dropped");

    // The label shows the best positive rank answered, or stays empty.
    int best = -1;
    std::string lastInit;
    bool anyInit = false;
    for (const st::NativeCallback& c : callbacks) {
        // Targets are found as the module finds them: by path.
        eng::SceneObject* target = setup.engine.find(c.target);
        if (target == &setup.rankLabel->object() && c.method == st::NativeCallbackName::UpdateRanking)
            if (std::optional<int> rank = st::RankingLabel::ParseRank(c.argument)) {
                fuzz::check(*rank > 0, "a rank is positive");
                if (best < 0 || *rank < best) best = *rank;
            }
        if (target == &st::AdManager::Instance()->object() &&
            c.method == st::NativeCallbackName::OnInitNative) {
            lastInit = c.argument;
            anyInit = true;
        }
        fuzz::check(st::percentDecode(st::percentEncode(c.argument)) == c.argument, "percent round trip");
    }
    fuzz::check(setup.rankLabel->oldValue == best, "the best rank is kept");
    fuzz::check(
        best < 0 ? setup.label->text.empty()
                 : setup.label->text ==
                       st::words::rank(best, st::pictureLanguageOf(setup.engine.platform().systemLanguage)),
        "the label shows the best rank");
    if (anyInit)
        fuzz::check(st::AdManager::Instance()->IsRevewing() == (lastInit == "true"),
                    "reviewing only for exactly \"true\"");
    return 0;
}
