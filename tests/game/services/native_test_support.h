#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "game/services/native_bridge.h"
#include "game/services/native_message_receiver.h"

namespace st::test {

/// Takes every plug-in callback and notes the frame it arrived in.
class CallbackRecorder : public eng::Component, public NativeMessageReceiver {
public:
    struct Received {
        std::int64_t frame;
        std::string method;
        std::string argument;
    };
    std::vector<Received> received;

    bool receiveNativeMessage(const std::string& method, const std::string& argument) override {
        received.push_back({engine().time().frameCount(), method, argument});
        return true;
    }
};

/// A plug-in that only records: every call with its arguments as text ("updateAd(3)",
/// "launchTwitterWithImage(text,path)"), static calls answered from `answers` (false when unset).
/// Callbacks are posted by the test through `callbacks()`.
class RecordingBridge : public NativeBridge {
public:
    std::vector<std::string> created;
    std::vector<std::string> calls;
    std::map<std::string, bool> answers;
    bool canCreate = true;

    bool createPlugin(const std::string& className) override {
        created.push_back(className);
        hasPlugin_ = canCreate;
        return canCreate;
    }
    bool hasPlugin() const override { return hasPlugin_; }
    void call(const std::string& method, const std::vector<NativeArg>& args) override {
        std::string text = method + "(";
        for (std::size_t i = 0; i < args.size(); i++) text += (i ? "," : "") + textOf(args[i]);
        calls.push_back(text + ")");
    }
    bool callStatic(const std::string& method) override {
        calls.push_back(method + "()");
        auto it = answers.find(method);
        return it != answers.end() && it->second;
    }
    /// The calls so far, then forgets them.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    void post(const std::string& target, const std::string& method, const std::string& argument = {}) {
        callbacks().post({target, method, argument});
    }

private:
    static std::string textOf(const NativeArg& a) {
        switch (a.kind()) {
            case NativeArg::Kind::Int: return std::to_string(a.asInt());
            case NativeArg::Kind::Bool: return a.asBool() ? "true" : "false";
            case NativeArg::Kind::Text: return a.asText();
        }
        return {};
    }

    bool hasPlugin_ = false;
};

/// Runs frames until `done` holds or `limit` frames have run; true when it holds.
template <class Done>
bool runFramesUntil(eng::Engine& engine, Done done, int limit = 600) {
    for (int i = 0; i < limit && !done(); i++) engine.frame(1.0f / 60);
    return done();
}

}  // namespace st::test
