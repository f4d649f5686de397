// The function handler of "script/func_data". The server reports function events as a function id
// (FuncProp) with four data values, which the host hands to FuncHandler; the handlers turn them into a
// panel the host opens ("ui_open" to GameUI), a note, or a flag in the store. The use of a special item
// follows its row of itemSwitch (see the module's data file). Beside it three small questions of the
// host: showIconTips, translateMail and getNowMemory.
//
// gdFuncData is kept across reloads (the data file passes it through init_table_safely); this part
// places its eight handlers in it on every run, so handlers the host added survive. itemSwitch, FuncProp
// and the store are read by their global names when a handler runs.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

Value store_get(Runtime& rt, std::string_view module, std::string_view key) {
    return arg(rt.call("gdtolvik.get_data", {Value(module), Value(key)}), 0);
}

// A count or id the host keeps in the store: a number, or a text that reads as one; anything else is 0.
double number_or_zero(const Value& v) { return to_number(v).value_or(0); }

// Opens a panel: "ui_open" from FuncHandler to GameUI, value_1 the panel's name, value_2 to value_5 the
// values given. A value not given (or nothing) is not written and keeps the previous "ui_open"'s value.
void open_panel(Runtime& rt, const Value& panel, std::initializer_list<Value> values = {}) {
    Values a{Value("ui_open"), Value("FuncHandler"), Value("GameUI"), panel};
    a.insert(a.end(), values.begin(), values.end());
    rt.call("g_dispatcherEvent", a);
}

void add_note(Runtime& rt, const Value& key, const Value& type) {
    rt.call("tknotification.addNote", {key.is_text() ? text(rt, key.text()) : key, type});
}

// The beast summon charm: a Taoist with a summoned beast opens the float panel; anyone else is told.
void summon_beast(Runtime& rt) {
    const Value job = store_get(rt, "hero", "job");
    const double beasts = number_or_zero(store_get(rt, "hero", "prop_291"));  // summoned-beast count
    if (job == Value(3) && beasts > 0) {
        open_panel(rt, Value("FloatPanel"), {Value(12), Value("3"), Value(0), Value(0)});
        return;
    }
    add_note(rt, Value("func_data_1"), Value(0));
}

// The guild rename card: only the master of a guild opens the rename tips. A hero whose own id is
// unknown is nobody's master, even where the guild's master id is unknown too.
void rename_guild(Runtime& rt) {
    const double guild = number_or_zero(store_get(rt, "hero", "prop_10"));  // guild id
    const Value pid = store_get(rt, "hero", "pid");
    if (guild > 0 && !pid.is_nil() && pid == store_get(rt, "guild", "guild_masterid")) {
        open_panel(rt, Value("TKTips"), {Value("RenamePanel"), Value(1)});
        return;
    }
    add_note(rt, Value("func_data_4"), Value(1));
}

// Does what the itemSwitch row of an item says (the row's kinds are described in the data file).
void use_item(Runtime& rt, const Value& item, const Table& row) {
    if (row.get("fireworks").truthy()) {
        rt.call("g_dispatcherEvent", {Value("ui_notify"), Value("useFireworks"), Value("GameUI"), Value(0), item});
        return;
    }
    if (const Value panel = row.get("panel"); !panel.is_nil()) {
        open_panel(rt, panel, {row.get(1), row.get(2), row.get(3), row.get(4)});
        return;
    }
    if (const Value note = row.get("note"); !note.is_nil()) {
        add_note(rt, note, row.get("type"));
        return;
    }
    const Value check = row.get("check");
    if (check == Value("summon_beast")) summon_beast(rt);
    if (check == Value("rename_guild")) rename_guild(rt);
}

// The handlers, each given the event's (x, y, z, s).
const Value& x_of(const Values& a) { return arg(a, 0); }
const Value& y_of(const Values& a) { return arg(a, 1); }
const Value& z_of(const Values& a) { return arg(a, 2); }
const Value& s_of(const Values& a) { return arg(a, 3); }

Values team_call(Runtime& rt, const Values&) {
    const Value id = field(rt.global("FuncProp"), Value("team_call"));
    open_panel(rt, Value("FloatPanel"), {Value(37), id, Value(0), Value(0)});
    return {};
}

Values item_use(Runtime& rt, const Values& a) {
    const Value row = field(rt.global("itemSwitch"), x_of(a));
    if (row.is_table()) use_item(rt, x_of(a), *row.table());
    return {};
}

Values player_relive(Runtime& rt, const Values& a) {
    open_panel(rt, Value("ReliveAlertPanel"), {s_of(a), y_of(a), z_of(a), x_of(a)});
    return {};
}

Values kick_from_guild(Runtime& rt, const Values&) {
    open_panel(rt, Value("FloatPanel"), {Value(38)});
    return {};
}

Values ns_login(Runtime& rt, const Values& a) {
    if (y_of(a) == Value(1)) open_panel(rt, Value("LoginRewardPanel"));
    return {};
}

Values guild_call(Runtime& rt, const Values& a) {
    open_panel(rt, Value("FloatPanel"), {Value(48), s_of(a)});
    return {};
}

// The single-recharge gift flags: store module "activity", sub-module "single_recharge_reward_" + the
// index (z), record = the gift id (y); x 0 removes the record, any other x sets its "data" to 1.
Values recharge_once(Runtime& rt, const Values& a) {
    const Value gift = y_of(a).truthy() ? y_of(a) : Value(0);
    const Value index = z_of(a).truthy() ? z_of(a) : Value(0);
    std::string sub = "single_recharge_reward_";
    if (index.is_number()) {
        sub += number_text(index.number());
    } else if (index.is_text()) {
        sub += index.text();
    } else {
        rt.log_error({Value("FuncHandler, recharge_once, invalid index:"), index});
        return {};
    }
    if (x_of(a) == Value(0))
        rt.call("gdtolvik.clear_sub_data", {Value("activity"), Value(sub), gift});
    else
        rt.call("gdtolvik.set_sub_data", {Value("activity"), Value(sub), gift, Value("data"), Value(1)});
    return {};
}

Values cai_shen_lan_lu(Runtime& rt, const Values& a) {
    open_panel(rt, Value("ArenaFightPanel"), {x_of(a), y_of(a)});
    return {};
}

// The handlers by the FuncProp name of their function id.
constexpr FunctionRow kHandlers[] = {
    {"team_call", team_call},         {"item_use", item_use},   {"player_relive", player_relive},
    {"kick_from_guild", kick_from_guild}, {"NSLogin", ns_login}, {"guild_call", guild_call},
    {"recharge_once", recharge_once}, {"CaiShenLanLu", cai_shen_lan_lu},
};

// FuncHandler(function id, x, y, z, s): the handler of the id in gdFuncData, given (x, y, z, s); an id
// without a handler is passed over.
Values FuncHandler(Runtime& rt, const Values& a) {
    const Value handler = field(rt.global("gdFuncData"), arg(a, 0));
    if (handler.is_function()) rt.call_value(handler, {arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)}, "FuncHandler");
    return {};
}

// showIconTips(function id): 1 for the functions that carry a tip icon (gifts and mail), else 0.
Values showIconTips(Runtime& rt, const Values& a) {
    const Value props = rt.global("FuncProp");
    for (const char* name : {"gift_reward", "maildata"}) {
        const Value id = field(props, Value(name));
        if (!id.is_nil() && id == arg(a, 0)) return {Value(1)};
    }
    return {Value(0)};
}

// translateMail(text) -> title, issue, gift: the parts of a mail text between its markers "@title:",
// "@issue:" and "@gift:" (the first of each). A part whose markers are missing, or whose end marker
// stands before its start, is "".
Values translateMail(Runtime& rt, const Values& a) {
    const std::optional<std::string> text = text_form(arg(a, 0));
    if (!text) {
        rt.log_error({Value("translateMail, invalid mail text:"), arg(a, 0)});
        return {Value(""), Value(""), Value("")};
    }
    const std::string& mail = *text;
    constexpr std::string_view kTitle = "@title:", kIssue = "@issue:", kGift = "@gift:";
    const std::size_t npos = std::string::npos;
    const std::size_t title = mail.find(kTitle), issue = mail.find(kIssue), gift = mail.find(kGift);
    const auto between = [&](std::size_t start, std::size_t start_size, std::size_t end) {
        if (start == npos || end == npos) return Value("");
        const std::size_t from = start + start_size;
        return end > from ? Value(std::string_view(mail).substr(from, end - from)) : Value("");
    };
    const Value gift_part = gift == npos ? Value("") : Value(std::string_view(mail).substr(gift + kGift.size()));
    return {between(title, kTitle.size(), issue), between(issue, kIssue.size(), gift), gift_part};
}

// The number text of the first "availmemory=" fact given in `unit`: the fact's run up to the next "*"
// (or the end) must hold the unit, and the number is the run up to the unit's last occurrence.
std::optional<std::string_view> memory_text(std::string_view info, std::string_view unit) {
    constexpr std::string_view kKey = "availmemory=";
    for (std::size_t at = info.find(kKey); at != std::string_view::npos; at = info.find(kKey, at + 1)) {
        const std::size_t begin = at + kKey.size();
        const std::size_t end = info.find('*', begin);
        const std::string_view run = info.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (const std::size_t u = run.rfind(unit); u != std::string_view::npos) return run.substr(0, u);
    }
    return std::nullopt;
}

// getNowMemory() -> the free-memory class of the device: 2 at most 200 MB free, 1 at most 400 MB, else 0.
// The phone facts are in store module "platform", key "phone_info"; a free memory given in GB is looked
// for first, then one given in MB.
Values getNowMemory(Runtime& rt, const Values&) {
    const Value info = store_get(rt, "platform", "phone_info");
    const std::optional<std::string> facts = text_form(info);
    if (!facts) {
        rt.log_error({Value("getNowMemory, invalid phone_info:"), info});
        return {Value(0)};
    }
    for (const auto& [unit, factor] : {std::pair<std::string_view, double>{"GB", 1024}, {"MB", 1}}) {
        const std::optional<std::string_view> found = memory_text(*facts, unit);
        if (!found) {
            rt.console("error,not found memory " + std::string(unit));
            continue;
        }
        const std::optional<double> amount = text_to_number(*found);
        if (!amount) {
            rt.log_error({Value("getNowMemory, invalid free memory:"), Value(*found)});
            return {Value(0)};
        }
        const double mb = *amount * factor;
        if (mb <= 200) return {Value(2)};
        if (mb <= 400) return {Value(1)};
    }
    return {Value(0)};
}

constexpr FunctionRow kFunctions[] = {
    {"FuncHandler", FuncHandler},
    {"showIconTips", showIconTips},
    {"translateMail", translateMail},
    {"getNowMemory", getNowMemory},
};

}  // namespace

void func_data(Runtime& rt) {
    Table& handlers = rt.global_table("gdFuncData");
    const Value props = rt.global("FuncProp");
    if (!props.is_table()) throw Error("script/func_data: FuncProp is not defined");
    for (const FunctionRow& row : kHandlers) {
        const Value id = rt.index(props, Value(row.name), "FuncProp");
        if (!id.is_nil()) handlers.set(id, Value(make_function("gdFuncData." + std::string(row.name), row.fn)));
    }
    register_globals(rt, kFunctions);
}

}  // namespace gamelayer::native
