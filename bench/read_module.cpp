// Reads and runs one module text with the layer's reader, as the stock interpreter would run it:
// read_module FILE. Prints the seconds taken and the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gamelayer/modules.hpp"
#include "reader/module_text.hpp"
#include "gamelayer/host.hpp"
#include "gamelayer/runtime.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_module FILE\n");
        return 2;
    }
    using namespace gamelayer;
    const auto t0 = std::chrono::steady_clock::now();
    RuntimeOptions options;
    options.modules = layer_modules();  // the start-up module is a native part
    Runtime rt(options);
    rt.start();  // init_table_safely
    try {
        run_module_file(rt, argv[1], argv[1]);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("seconds %.4f peak_kb %ld\n", seconds, ru.ru_maxrss);
    return 0;
}
