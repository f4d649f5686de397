// The event and message raisers of "script/common_fun": g_dispatcherEvent and g_sendMessage.
#include "modules/modules.hpp"

namespace gamelayer::native {

namespace {

// g_dispatcherEvent(name, source, target, value1 .. value5): writes the given fields of the event record
// (store module "event", sub-module = name, record 1) and hands the name to the host's dispatcher, which
// reads the record during the call. A field given as nothing or false is not written (the store's
// write rule), so it keeps what the previous event of that name left there.
Values g_dispatcherEvent(Runtime& rt, const Values& a) {
    static constexpr std::string_view kFields[] = {"source",  "target",  "value_1", "value_2",
                                                   "value_3", "value_4", "value_5"};
    const Value name = arg(a, 0).truthy() ? arg(a, 0) : Value("event");
    const Value module("event");
    const Value record(1);
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        rt.call("gdtolvik.set_sub_data", {module, name, record, Value(kFields[i]), arg(a, i + 1)});
    rt.call("TKEvtDispatcher.dispatcher", {name});
    return {};
}

// g_sendMessage(name, value1 .. value5): the host's send takes the values in reverse order and the
// message name last; values not given pass as nothing.
Values g_sendMessage(Runtime& rt, const Values& a) {
    rt.call("TKMsgHandler.send", {arg(a, 5), arg(a, 4), arg(a, 3), arg(a, 2), arg(a, 1), arg(a, 0)});
    return {};
}

}  // namespace

void common_fun_events(Runtime& rt) {
    define_function(rt, "g_dispatcherEvent", g_dispatcherEvent);
    define_function(rt, "g_sendMessage", g_sendMessage);
}

}  // namespace gamelayer::native
