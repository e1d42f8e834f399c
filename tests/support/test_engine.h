#pragma once

#include "engine/core/engine.h"
#include "engine/platform/engine_setup.h"

namespace eng::test {

/// An engine wired as the runner wires it: every engine type and content loader registered.
class TestEngine : public Engine {
public:
    TestEngine() { registerEngineContent(*this); }
};

}  // namespace eng::test
