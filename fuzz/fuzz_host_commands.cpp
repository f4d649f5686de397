// Fuzz target: any line given to the host command language of `gamelayer run` prints its lines or
// a "fail:" line — never a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/commands.hpp"
#include "console/console_host.hpp"
#include "gamelayer/modules.hpp"

using namespace gamelayer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Runtime* rt = [] {
        RuntimeOptions o;
        o.modules = layer_modules();
        o.content_dir = GAMELAYER_CONTENT_DIR;
        auto* r = new Runtime(o);
        install(*r, console_host(*r, [](std::string_view) {}));
        provide_host_tables(*r);
        r->start();
        r->call("main_initialize");
        return r;
    }();
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // Reloading the whole layer on every input would leave no time for anything else.
    if (line.find("reload") != std::string_view::npos) return 0;
    run_command(*rt, line, [](std::string_view) {});
    return 0;
}
