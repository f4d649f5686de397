// Runs a program with an argument list, without a shell, and waits for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gamelayer::tools {

struct ProgramOptions {
    // The program's working folder; empty: this process's.
    std::filesystem::path workdir;
    // Keep what the program writes on standard output and standard error (its standard input is then
    // empty); otherwise it shares this process's.
    bool capture = false;
};

struct ProgramResult {
    bool started = false;  // false: the program could not be run (`error` says why)
    int status = -1;       // the exit status, or -1 when the program did not exit by itself
    std::string output;    // standard output, when captured
    std::string error;     // standard error, when captured; else why it could not be run
};

// Runs argv[0] with the arguments argv[1..]: a name without "/" is looked up in PATH, a path is taken
// relative to the working folder. No argument is ever read by a shell.
ProgramResult run_program(const std::vector<std::string>& argv, const ProgramOptions& options = {});

}  // namespace gamelayer::tools
