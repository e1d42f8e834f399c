#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "native/native_message_receiver.h"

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

/// Runs frames until `done` holds or `limit` frames have run; true when it holds.
template <class Done>
bool runFramesUntil(eng::Engine& engine, Done done, int limit = 600) {
    for (int i = 0; i < limit && !done(); i++) engine.frame(1.0f / 60);
    return done();
}

}  // namespace st::test
