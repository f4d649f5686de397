// Fuzz target: any bytes given to the module-text reader end in a result or a clear Error,
// never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/module_text.hpp"
#include "gamelayer/host.hpp"

using namespace gamelayer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Runtime rt;
    HostServices s;
    s.log_info = [](const Values&) {};
    s.log_error = [](const Values&) {};
    s.index_forbidden = [] {};
    s.console = [](std::string_view) {};
    install(rt, s);
    try {
        run_module_text(rt, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tbl");
    } catch (const Error&) {
    }
    return 0;
}
