// The event listener gdeventlistener ("script/event_listener").
//
// Every event the host hands to the store's dispatcher_event comes here and goes on, unchanged, to the
// notification bridge first and then to the tutorial guide. Each receiver is looked up by its global
// name at every event and is skipped while it has no on_tk_event.
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

void pass_on(Runtime& rt, std::string_view receiver, const Value& name) {
    const Value table = rt.global(receiver);
    if (!table.is_table()) return;
    const Value on_event = table.table()->get("on_tk_event");
    if (on_event.is_function()) on_event.function()->call(rt, {name});
}

// No protection between the two: an error raised by the notification bridge ends the dispatch.
Values on_tk_event(Runtime& rt, const Values& a) {
    const Value name = arg(a, 0);
    pass_on(rt, "tknotification", name);
    pass_on(rt, "tkguide", name);
    return {};
}

}  // namespace

void event_listener(Runtime& rt) {
    static constexpr FunctionRow kFunctions[] = {{"on_tk_event", on_tk_event}};
    register_members(rt, "gdeventlistener", kFunctions);
    const Value store = rt.global("gdtolvik");
    if (!store.is_table())
        throw Error("script/event_listener: the store gdtolvik is not loaded (script/game_module_fun runs first)");
    store.table()->set(Value("event_listener_in_lua"), rt.global("gdeventlistener"));
}

}  // namespace gamelayer::native
