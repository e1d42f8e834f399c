// stacktumble-author: authoring tasks on the content files (docs/LAYOUT.md).
#include <iostream>
#include <string>
#include <vector>

#include "tools/author/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return st::author::authorMain(args, std::cout, std::cerr);
}
