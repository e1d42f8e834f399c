#pragma once

#include "engine/core/component.h"

namespace eng {

class Camera;
class UiModule;
struct Screen;

/// The layer of interface objects.
inline constexpr int kUiLayer = 5;

/// The root of an interface: with a Camera on the same object it lays out its tree in units of
/// the 640 x 1136 reference screen (origin at the centre, y up), scaled uniformly to fit the
/// screen and centred, as Screen::fromReference maps reference points. Its camera draws its
/// tree only, and nothing else draws it.
class UiRoot : public Component {
public:
    void onCreated() override;
    /// Sizes the camera for `screen`; the interface kit does this every frame.
    void fit(const Screen& screen);

private:
    friend class UiModule;

    Ref<Camera> camera_;  // the Camera of this object, looked up again once it is gone
    UiModule* trackedBy_ = nullptr;
    bool warned_ = false;
};

}  // namespace eng
