// A host whose services do nothing, for benchmarks.
#pragma once

#include <sys/resource.h>

#include <initializer_list>

#include "console/console_host.hpp"
#include "gamelayer/modules.hpp"
#include "gamelayer/host.hpp"

namespace gamelayer::bench {

inline void install_null_host(Runtime& rt) {
    HostServices s;
    s.log_info = [](const Values&) {};
    s.log_error = [](const Values&) {};
    s.add_note = [](const Value&, const Value&) {};
    s.dispatch = [](const Value&) {};
    s.send = [](const Values&) {};
    s.index_forbidden = [] {};
    s.console = [](std::string_view) {};
    install(rt, s);
    provide_host_tables(rt);
}

// A runtime over the shipped content with the null host: started (main_initialize), or with the
// start-up module and the listed modules only. The caller owns it.
inline Runtime* new_runtime(std::initializer_list<const char*> only = {}) {
    RuntimeOptions o;
    o.modules = layer_modules();
    o.content_dir = GAMELAYER_CONTENT_DIR;
    auto* rt = new Runtime(o);
    install_null_host(*rt);
    rt->start();
    if (only.size() == 0) rt->call("main_initialize");
    for (const char* path : only) rt->load(path);
    return rt;
}

// Peak resident memory of the process so far, in MB.
inline double peak_memory_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

}  // namespace gamelayer::bench
