#pragma once

#include <string>

namespace eng {
class Component;
}

namespace st {

/// Shows `prefix` + `number` ("main_cloud_" + 3) on the Sprite of `who`'s object. Without a Sprite it
/// logs a warning naming `className` and the object, and returns false.
bool ShowNumberedPicture(eng::Component& who, const char* className, const std::string& prefix, int number);

}  // namespace st
