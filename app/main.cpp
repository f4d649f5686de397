// gamelayer: the command-line host of the layer.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console/commands.hpp"
#include "console/console_host.hpp"
#include "core/arena.hpp"
#include "gamelayer/modules.hpp"
#include "gamelayer/host.hpp"
#include "gamelayer/runtime.hpp"

using namespace gamelayer;

namespace {

const char* const kUsage =
    "usage: gamelayer [--content DIR] COMMAND [ARGS]\n"
    "  --content DIR       the content folder (default: $GAMELAYER_CONTENT, else content in the current folder)\n"
    "  run [FILE]          start the layer and run host commands from FILE or standard input\n"
    "  call NAME [ARG...]  start the layer, call the function NAME and print its results\n"
    "  get PATH            start the layer and print the value at PATH\n"
    "  dump PATH           start the layer and print the table at PATH in the save format\n"
    "  check               start and reload the layer and report every error line\n";

// The content folder without --content: the environment variable GAMELAYER_CONTENT when set and not
// empty, else "content" in the current folder.
std::filesystem::path default_content() {
    const char* named = std::getenv("GAMELAYER_CONTENT");
    return named != nullptr && *named != '\0' ? std::filesystem::path(named) : std::filesystem::path("content");
}

void print_line(std::string_view line) {
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.put('\n');
}

// Places the console host and runs start-up; a failure prints its "fail:" line. The tally counts the
// lines the host made, and its muted kinds are not printed.
bool start_layer(Runtime& rt, ConsoleTally& tally) {
    install(rt, console_host(rt, print_line, &tally));
    provide_host_tables(rt);
    try {
        rt.start();
        rt.call("main_initialize");
    } catch (const std::exception& e) {
        print_line(std::string("fail: ") + e.what());
        return false;
    }
    return true;
}


std::string join_args(const std::vector<std::string>& args, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from) s += ' ';
        s += args[i];
    }
    return s;
}

int run_session(Runtime& rt, ConsoleTally& tally, const std::string& file) {
    std::ifstream in_file;
    std::istream* in = &std::cin;
    std::string source = "<stdin>";
    if (!file.empty()) {
        in_file.open(file, std::ios::binary);
        if (!in_file) {
            print_line("fail: cannot open " + file);
            return 1;
        }
        in = &in_file;
        source = file;
    }
    const bool interactive = file.empty() && isatty(STDIN_FILENO);
    if (!start_layer(rt, tally)) return 1;
    std::string line;
    std::uint32_t number = 0;
    for (;;) {
        if (interactive) {
            std::cout << "> " << std::flush;
        }
        if (!std::getline(*in, line)) break;
        ++number;
        const bool ok = run_command(rt, line, print_line, source, number);
        std::cout.flush();
        if (!ok && !interactive) return 1;
    }
    return 0;
}

int check(Runtime& rt, ConsoleTally& tally) {
    // Everything but info lines and the IsDebug questions is printed; patches kept are no problem.
    tally.mute(LineKind::Info);
    tally.mute(LineKind::Debug);
    std::size_t failures = 0;
    if (start_layer(rt, tally)) {
        try {
            rt.call("reload_client_data");
            rt.call("tActivityCfgVer.CachePatchTextFromFile");
        } catch (const std::exception& e) {
            ++failures;
            print_line(std::string("fail: ") + e.what());
        }
    } else {
        ++failures;
    }
    const std::size_t problems = tally.reports() + failures;
    print_line(problems == 0 ? "check: no problems" : "check: " + std::to_string(problems) + " problem line(s)");
    return problems == 0 ? 0 : 1;
}

// The end of a command once the runtime is made: what was printed is flushed and the process ends
// there, without taking the runtime down. The system takes all of its memory back at once, where
// freeing the tables one by one would cost about a tenth of the time of a start-up. Built with
// AddressSanitizer the runtime is taken down as usual, so that the leak check at exit still sees
// everything freed.
int finish(int code) {
#ifdef GAMELAYER_ASAN
    return code;
#else
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    RuntimeOptions options;
    options.modules = layer_modules();
    options.content_dir = default_content();
    std::size_t at = 0;
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        if (args[at] == "--content" && at + 1 < args.size()) {
            options.content_dir = args[at + 1];
            at += 2;
        } else if (args[at] == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "gamelayer: unknown option " << args[at] << "\n" << kUsage;
            return 2;
        }
    }
    if (at >= args.size()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = args[at];
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content_dir, ec)) {
        print_line("fail: content folder " + options.content_dir.string() + " not found");
        return 1;
    }
    ConsoleTally tally;  // outlives the runtime, whose services count into it
    Runtime rt(options);
    if (command == "run") {
        if (args.size() > at + 2) {
            std::cerr << kUsage;
            return 2;
        }
        return finish(run_session(rt, tally, args.size() > at + 1 ? args[at + 1] : std::string()));
    }
    if (command == "check") return finish(check(rt, tally));
    if (command == "call" || command == "get" || command == "dump") {
        if (args.size() < at + 2) {
            std::cerr << kUsage;
            return 2;
        }
        tally.mute(LineKind::Info);  // start-up's info lines are not part of the answer
        const bool started = start_layer(rt, tally);
        tally.mute(LineKind::Info, false);
        if (!started) return finish(1);
        const bool ok = run_command(rt, command + " " + join_args(args, at + 1), print_line, "argument");
        return finish(ok ? 0 : 1);
    }
    std::cerr << "gamelayer: unknown command " << command << "\n" << kUsage;
    return 2;
}
