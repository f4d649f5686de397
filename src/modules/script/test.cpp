// The in-client animation test "script/test", loaded by hand into a running debug client: it points the
// clothing items 70000 and 70001, the weapon 70002 and the wings 80000 at the animations under test that
// its data file names (gdAnimationTest), so they show them the next time they are put on. Two further
// steps stand there switched off: sending the console commands of cmdTable to the console panel, and
// reloading the general layout table. It is in no start-up or reload list, so a reload of the content
// puts the item records back. In a release build, or when an item record is missing, it changes nothing.
#include <iterator>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kSettings = "gdAnimationTest";

// Which item shows which animation under test: the item id and the setting naming the animation.
struct ItemAnimation {
    double item;
    std::string_view setting;
};
constexpr ItemAnimation kItemAnimations[] = {
    {70000, "cloth"}, {70001, "cloth"}, {70002, "weapon"}, {80000, "wings"}};

bool debug_build(Runtime& rt) {
    const Value is_debug = rt.lookup("IsDebug");
    if (!is_debug.is_function()) return false;
    const Values answer = rt.call_value(is_debug, {}, "IsDebug");
    return !answer.empty() && answer[0].truthy();
}

// Raises "lua_change" towards the console panel once per command, in list order (up to the first gap);
// values 2 to 5 are not given. Anything other than a list sends nothing.
void send_cmd(Runtime& rt, const Value& commands) {
    if (!commands.is_table()) return;
    for (double i = 1;; ++i) {
        const Value command = commands.table()->get(i);
        if (command.is_nil()) break;
        rt.call("g_dispatcherEvent", {Value("lua_change"), Value("send_cmd"), Value("CommandPanel"), command});
    }
}

void reload_layout(Runtime& rt) { rt.call("reload_script_data", {Value("layout/layout")}); }

}  // namespace

void animation_test(Runtime& rt) {
    if (!debug_build(rt)) {
        rt.log_error({Value("script/test: not a debug build, no item animation changed")});
        return;
    }
    const Value settings = rt.global(kSettings);
    const Value items = rt.global("gdItems");
    // Every record and every name first, so that a miss leaves all four items as they are.
    Value records[std::size(kItemAnimations)];
    Value names[std::size(kItemAnimations)];
    for (std::size_t i = 0; i < std::size(kItemAnimations); ++i) {
        records[i] = field(items, Value(kItemAnimations[i].item));
        names[i] = field(settings, Value(kItemAnimations[i].setting));
        if (!records[i].is_table()) {
            rt.log_error({Value("script/test: no item record, no item animation changed:"),
                          Value(kItemAnimations[i].item)});
            return;
        }
        if (!names[i].is_text()) {
            rt.log_error({Value("script/test: no animation name, no item animation changed:"),
                          Value(kItemAnimations[i].setting)});
            return;
        }
    }
    for (std::size_t i = 0; i < std::size(kItemAnimations); ++i)
        rt.set_index(records[i], Value("anim"), names[i], "gdItems");
    if (field(settings, Value("step_send_cmd")).truthy()) send_cmd(rt, field(settings, Value("cmdTable")));
    if (field(settings, Value("step_reload_layout")).truthy()) reload_layout(rt);
}

}  // namespace gamelayer::native
