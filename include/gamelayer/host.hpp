// The client's services, as C++ callbacks the host hands to the layer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer {

struct HostServices {
    // log.info(...) and log.error(...): every argument as passed.
    std::function<void(const Values&)> log_info;
    std::function<void(const Values&)> log_error;
    // tknotification.addNote(text, type).
    std::function<void(const Value& text, const Value& type)> add_note;
    // TKEvtDispatcher.dispatcher(name): the host reads the event record from the store during the call.
    std::function<void(const Value& name)> dispatch;
    // TKMsgHandler.send(v5, v4, v3, v2, v1, name): the arguments as received.
    std::function<void(const Values& args)> send;
    // index_forbidden(): a guarded table met an absent key.
    std::function<void()> index_forbidden;
    // Plain console lines (guard diagnostics, recorder lines).
    std::function<void(std::string_view line)> console;
    // Further services placed by dotted name ("parse_prop.setId", "CachePatchCleartext", ...).
    std::vector<std::pair<std::string, NativeFn>> extra;
};

// Places the services in the registry under the names the layer calls. A service left empty is
// installed as a function that raises a clear Error naming it when it is first called.
void install(Runtime& rt, const HostServices& services);

// Places one function at a dotted global name, creating the tables on the way.
void place(Runtime& rt, std::string_view dotted_name, NativeFn fn);

}  // namespace gamelayer
