#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace st::author {

/// What every subcommand gets: its own arguments (after the subcommand's name), the content
/// roots, and where to print.
struct CommandContext {
    std::vector<std::string> args;
    std::vector<std::filesystem::path> contentRoots;
    std::ostream& out;
    std::ostream& err;
};

/// A subcommand: its name, one line for the help, and its function, which returns the exit code
/// (0 done, 1 a check found differences, 2 bad input or usage).
struct Subcommand {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(CommandContext& context);
};

/// The subcommands, in the order the help lists them. A new one is a function and a row here.
const std::vector<Subcommand>& subcommands();

int runDeploy(CommandContext& context);

/// A headless engine with every content type of the game, reading content from `roots`.
std::unique_ptr<eng::Engine> makeAuthoringEngine(const std::vector<std::filesystem::path>& roots);

/// The command line: [--content DIR]... SUBCOMMAND ARGS..., or --help.
int authorMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace st::author
