#include "tools/levels/contact_sheet.h"

namespace st::levels {

bool renderContactSheet(const std::vector<std::filesystem::path>&, const std::string&, std::string& error) {
    error = "not yet";
    return false;
}

}  // namespace st::levels
