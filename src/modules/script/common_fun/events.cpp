// The event and message raisers of "script/common_fun": g_dispatcherEvent and g_sendMessage.
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// g_dispatcherEvent(name, source, target, value1 .. value5): writes the given fields of the event record
// (store module "event", sub-module = name, record 1) and hands the name to the host's dispatcher, which
// reads the record during the call. A field given as nothing or false is not written (the store's
// write rule), so it keeps what the previous event of that name left there.
Values g_dispatcherEvent(Runtime& rt, const Values& a) {
    const Value name = arg(a, 0).truthy() ? arg(a, 0) : Value("event");
    for (std::size_t i = 0; i < std::size(event_record::kFields); ++i)
        event_record::set(rt, name, event_record::kFields[i], arg(a, i + 1));
    rt.call("TKEvtDispatcher.dispatcher", {name});
    return {};
}

// g_sendMessage(name, value1 .. value5): the host's send takes the values in reverse order and the
// message name last; values not given pass as nothing.
Values g_sendMessage(Runtime& rt, const Values& a) {
    rt.call("TKMsgHandler.send", {arg(a, 5), arg(a, 4), arg(a, 3), arg(a, 2), arg(a, 1), arg(a, 0)});
    return {};
}

constexpr FunctionRow kFunctions[] = {
    {"g_dispatcherEvent", g_dispatcherEvent},
    {"g_sendMessage", g_sendMessage},
};

}  // namespace

void common_fun_events(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native
