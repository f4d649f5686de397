// Fuzz target: any bytes given to the module-text reader end in a result or a clear Error,
// never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/module_text.hpp"
#include "gamelayer/host.hpp"
#include "gamelayer/modules.hpp"

using namespace gamelayer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RuntimeOptions o;
    o.modules = layer_modules();  // the start-up module, the store and the text lookup are native parts
    o.content_dir = "/nonexistent";  // no module files: only the native parts run
    Runtime rt(o);
    HostServices s;
    s.log_info = [](const Values&) {};
    s.log_error = [](const Values&) {};
    s.index_forbidden = [] {};
    s.console = [](std::string_view) {};
    install(rt, s);
    rt.start();
    rt.load("script/game_module_fun");
    try {
        // A small text table, so that texts may call text.get.
        rt.load("data/text");
        run_module_text(rt, "text_info = {d = \"{@0}{@0}\", two = \"{@0}-{@1}\", plain = \"x\"}", "texts.tbl");
        run_module_text(rt, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.tbl");
    } catch (const Error&) {
    }
    return 0;
}
