#pragma once

#include <string>
#include <string_view>

namespace st::nrbf {

/// The type name without assembly names, in the runtime's Type.ToString() form:
/// "System.Collections.Generic.Dictionary`2[System.String,System.Int32]". A name it cannot parse is
/// returned as it is.
std::string plainTypeName(std::string_view name);

}  // namespace st::nrbf
