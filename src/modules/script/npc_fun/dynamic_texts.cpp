// The dynamic texts of "script/npc_fun" (see dynamic_texts.hpp): the registry of live values by NPC
// key, the world-data requests, the placeholder fill and the repair cost entry.
#include "modules/script/npc_fun/dynamic_texts.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "modules/script/common_fun/rows.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::npc_texts {

namespace {

// ---- Reading the store -------------------------------------------------------------------------

Value store_data(Runtime& rt, std::string_view module, const Value& key) {
    return arg(rt.call("gdtolvik.get_data", {Value(module), key}), 0);
}

Value store_sub_data(Runtime& rt, std::string_view module, const Value& sub, const Value& id, std::string_view key) {
    return arg(rt.call("gdtolvik.get_sub_data", {Value(module), sub, id, Value(key)}), 0);
}

Value or_zero(const Value& v) { return v.is_nil() ? Value(0) : v; }

// A stored value that the values compute with: a number, or a text that reads as one; else 0.
double amount(const Value& v) { return to_number(v).value_or(0); }

// `prefix` followed by an id (a number in the number form, a text as it is); nothing for another id.
Value prefixed(std::string_view prefix, const Value& id) {
    if (id.is_number()) return Value(std::string(prefix) + number_text(id.number()));
    if (id.is_text()) return Value(std::string(prefix) + id.str());
    return Value();
}

// The WorldProp id of a name (through the table's guard), or nothing.
Value world_prop(Runtime& rt, std::string_view name) {
    const Value props = rt.global("WorldProp");
    return props.is_table() ? rt.index(props, Value(name), "WorldProp") : Value();
}

// The text world value of a name, or the text of "npc_fun7" while the store lacks it.
Value world_text(Runtime& rt, std::string_view name) {
    const Value sub = prefixed("world_string_prop_", world_prop(rt, name));
    const Value v = sub.is_nil() ? Value() : store_sub_data(rt, "activity", sub, Value(0), "world_prop");
    return v.is_nil() ? text(rt, "npc_fun7") : v;
}

// A hero property: store module "hero", key "prop_" + the EntityProp id of the name.
Value hero_prop(Runtime& rt, std::string_view name) {
    const Value key = prefixed("prop_", field(rt.global("EntityProp"), Value(name)));
    return key.is_nil() ? Value() : store_data(rt, "hero", key);
}

Value activity(Runtime& rt, std::string_view key) { return store_data(rt, "activity", Value(key)); }

// The activity id of an abbreviation (EID).
Value activity_id(Runtime& rt, std::string_view abbreviation) { return field(rt.global("EID"), Value(abbreviation)); }

// A key of the "ex_data_list" record of an activity.
Value ex_data(Runtime& rt, const Value& activity_id, std::string_view key) {
    if (activity_id.is_nil()) return Value();
    return store_sub_data(rt, "activity", Value("ex_data_list"), activity_id, key);
}

// Entries of a dungeon: "made/allowed", allowed being the activity's base (datax of its gdEventData
// record, 0 without one) plus the entries added on top of it.
Value entry_count(Runtime& rt, std::string_view abbreviation) {
    const Value id = activity_id(rt, abbreviation);
    Value made, added;
    if (!id.is_nil()) {
        made = store_sub_data(rt, "activity", Value("instance_list"), id, "instance_enter_count");
        added = store_sub_data(rt, "activity", Value("instance_list"), id, "instance_enter_allcount");
    }
    const double base = amount(rows::field_or(rows::find(rt, "gdEventData", id), "datax", Value(0)));
    return Value(value_text(or_zero(made)) + "/" + number_text(base + amount(added)));
}

// ---- World-data requests -----------------------------------------------------------------------

void raise_request(Runtime& rt, std::string_view event, const Value& id = Value(), const Value& kind = Value()) {
    rt.call("g_dispatcherEvent", {Value(event), Value("getdynamictabel"), Value("server"), id, kind});
}
void request_int(Runtime& rt, std::string_view name) { raise_request(rt, "npc_requestdata", world_prop(rt, name), Value(0)); }
void request_text(Runtime& rt, std::string_view name) { raise_request(rt, "npc_requestdata", world_prop(rt, name), Value(1)); }
void request_instances(Runtime& rt) { raise_request(rt, "npc_requestinstancedata"); }

// Old clients lack NPC 1294: it is stored in gdNPC here, replacing any record under that id.
void store_old_version_npc(Runtime& rt) {
    const Value npcs = rt.global("gdNPC");
    if (!npcs.is_table()) return;
    TableRef function = Table::make();
    function->set(Value("nfunc"), Value("129"));
    function->set(Value("ntype"), Value(7));
    function->set(Value("numid"), Value(4));
    function->set(Value("show"), Value(1));
    TableRef functions = Table::make();
    functions->set(Value(4), Value(function));
    TableRef run = Table::make();
    run->set(Value("color"), Value("w"));
    run->set(Value("content"), text(rt, "npc_fun_129_2"));
    TableRef runs = Table::make();
    runs->set(Value(1), Value(run));
    TableRef npc = Table::make();
    npc->set(Value("id"), Value(1294));
    npc->set(Value("name"), text(rt, "npc_fun_129_1"));
    npc->set(Value("anim"), Value(0));
    npc->set(Value("hideInWorldMap"), Value(1));
    npc->set(Value("lvl"), Value(20));
    npc->set(Value("nFunction"), Value(functions));
    npc->set(Value("text"), Value(runs));
    npcs.table()->set(Value(1294), Value(npc));
}

// ---- The value lists ---------------------------------------------------------------------------

ValueList one_two(Runtime&) { return {Value(1), Value(2)}; }

ValueList reborn_and_item(Runtime& rt) {
    return {or_zero(hero_prop(rt, "attr_reborn")), or_zero(hero_prop(rt, "attr_rebornrqeitem"))};
}

ValueList next_reborn_costs(Runtime& rt) {
    const double next = amount(hero_prop(rt, "attr_reborn")) + 1;
    return {Value(next * 1000), Value(next * 1000000)};
}

ValueList worship_counts(Runtime& rt) {
    return {or_zero(world_int(rt, "mobai_bishi_count", 0)), or_zero(world_int(rt, "mobai_bishi_count", 1))};
}

ValueList city_master(Runtime& rt) {
    ValueList values = worship_counts(rt);
    values.push_back(world_text(rt, "city_master_player"));
    values.push_back(world_text(rt, "city_master_guild"));
    return values;
}

ValueList worship_money(Runtime& rt) { return {or_zero(world_int(rt, "mobai_money_count", 0))}; }

ValueList demon_array(Runtime& rt) {
    const Value formation = activity(rt, "zhu_mo_jie_zhen_1");
    return {or_zero(activity(rt, "zhu_mo_jie_zhen_0")), formation.is_nil() ? text(rt, "npc_fun8") : formation,
            or_zero(ex_data(rt, Value(22), "ex_data_x"))};
}

ValueList guild_siege_data(Runtime& rt) { return {or_zero(ex_data(rt, activity_id(rt, "qfxzqfz"), "ex_data_x"))}; }

ValueList blessing_tree(Runtime& rt) {
    return {or_zero(activity(rt, "qi_fu_shu_0")), or_zero(activity(rt, "qi_fu_shu_1")),
            or_zero(activity(rt, "qi_fu_shu_2"))};
}

template <rows::FieldName WorldPropName>
ValueList world_text_value(Runtime& rt) { return {world_text(rt, WorldPropName.view())}; }

template <rows::FieldName Abbreviation>
ValueList dungeon_entries(Runtime& rt) { return {entry_count(rt, Abbreviation.view())}; }

// Clearing a red name: gold and ingots above PK value 99, and the free clears left.
ValueList red_name_costs(Runtime& rt) {
    const double pk = amount(hero_prop(rt, "attr_pkvalue"));
    const double over = pk > 99 ? pk - 99 : 0;
    const Value clears = activity_id(rt, "freeclearredname");
    const double free = amount(ex_data(rt, clears, "ex_data_y")) - amount(ex_data(rt, clears, "ex_data_x"));
    return {Value(over * 10000), Value(std::ceil(over * 0.5)), Value(free)};
}

// The jail time left as hours:minutes:seconds, without leading zeros.
ValueList jail_time_left(Runtime& rt) {
    const double left = std::max(0.0, amount(hero_prop(rt, "attr_imprison_endtime")) - amount(activity(rt, "world_time")));
    const double hours = std::floor(left / 3600);
    const double minutes = std::floor(std::fmod(left, 3600) / 60);
    const double seconds = std::fmod(left, 60);
    return {Value(number_text(hours) + ":" + number_text(minutes) + ":" + number_text(seconds))};
}

// The fare of a carter: by reborn count and level.
double fare(Runtime& rt, const Value& reborn) {
    return amount(reborn) * 40000 + amount(store_data(rt, "hero", Value("level"))) * 500;
}
ValueList carter_fare(Runtime& rt) { return {Value(fare(rt, hero_prop(rt, "attr_reborn")))}; }
ValueList royal_carter_fare(Runtime& rt) {
    const Value reborn = or_zero(hero_prop(rt, "attr_reborn"));
    rt.log_info({Value("reborn="), reborn});
    return {Value(fare(rt, reborn))};
}

// ---- Requests and the close rule ---------------------------------------------------------------

template <rows::FieldName WorldPropName>
void text_request(Runtime& rt) { request_text(rt, WorldPropName.view()); }

void city_master_request(Runtime& rt) {
    request_int(rt, "mobai_bishi_count");
    request_text(rt, "city_master_guild");
    request_text(rt, "city_master_player");
}
void worship_request(Runtime& rt) { request_int(rt, "mobai_bishi_count"); }
void worship_money_request(Runtime& rt) { request_int(rt, "mobai_money_count"); }
void dungeon_request(Runtime& rt) { request_instances(rt); }
void reborn_dungeon_request(Runtime& rt) {
    if (old_client(rt)) store_old_version_npc(rt);
    request_instances(rt);
}

// The panel stays open after the choices 1 and 2.
bool closes_but_first_two(const Value& choice) { return !rows::is_number(choice, 1) && !rows::is_number(choice, 2); }

// ---- The registry ------------------------------------------------------------------------------

constexpr DynamicEntry kRegistry[] = {
    {53, one_two},
    {5303, one_two},
    {14301, one_two},
    {.key = 13111, .content = world_text_value<"ysjdc_rank">, .request = text_request<"ysjdc_rank">},
    {133, reborn_and_item},
    {1332, next_reborn_costs},
    {.key = 1431, .content = city_master, .request = city_master_request},
    {.key = 1433, .content = worship_counts, .request = worship_request},
    {.key = 1434, .content = worship_money, .request = worship_money_request},
    {178, demon_array},
    {1793, guild_siege_data},
    {.key = 1794, .content = world_text_value<"qfxz_rank">, .request = text_request<"qfxz_rank">},
    {.key = 1313, .content = world_text_value<"zszb">, .request = text_request<"zszb">},
    {184, blessing_tree},
    {.key = 126, .request = dungeon_request},
    {.key = 127, .request = dungeon_request},
    {.key = 129, .request = reborn_dungeon_request},
    {.key = 1261, .caption = dungeon_entries<"jwxg">},
    {.key = 1262, .caption = dungeon_entries<"gzlm">},
    {.key = 1263, .caption = dungeon_entries<"mymy">},
    {.key = 1264, .caption = dungeon_entries<"ygkd">},
    {.key = 1265, .caption = dungeon_entries<"hscbd">},
    {.key = 1271, .caption = dungeon_entries<"embhs">},
    {.key = 1272, .caption = dungeon_entries<"ymsm">},
    {.key = 1273, .caption = dungeon_entries<"hjhd">},
    {.key = 1274, .caption = dungeon_entries<"mjfy">},
    {.key = 1275, .caption = dungeon_entries<"syjj">},
    {.key = 1291, .caption = dungeon_entries<"bwlb">},
    {.key = 1292, .caption = dungeon_entries<"tdxm">},
    {.key = 1293, .caption = dungeon_entries<"sdmy">},
    {.key = 1294, .caption = dungeon_entries<"mhsd">},
    {.key = 153, .caption = red_name_costs, .extra = jail_time_left},
    {.key = 101, .caption = carter_fare},
    {.key = 114, .caption = royal_carter_fare},
    {.key = 162, .caption = carter_fare},
    {.key = 215, .caption = carter_fare},
    {.key = 3271, .closes = closes_but_first_two},
};

// itemdurablemoney(sid, durable): the repair cost of that much durability of the item, as the rule
// formula gdGame.getItemRepairMoney gives it.
Values itemdurablemoney(Runtime& rt, const Values& a) {
    if (!rt.lookup("gdGame.getItemRepairMoney").is_function()) return {Value(0)};
    return rt.call("gdGame.getItemRepairMoney", {arg(a, 0), arg(a, 1)});
}

constexpr FunctionRow kFunctions[] = {
    {"itemdurablemoney", itemdurablemoney},
};

}  // namespace

Value world_int(Runtime& rt, std::string_view name, double index) {
    const Value sub = prefixed("world_int_prop_", world_prop(rt, name));
    return sub.is_nil() ? Value() : store_sub_data(rt, "activity", sub, Value(index), "world_prop");
}

bool old_client(Runtime& rt) {
    const Value conf = rt.global("gameconf");
    const Value version = field(conf, Value("gameVersion"));
    return conf.is_table() && version.is_number() && version.number() < 9;
}

const DynamicEntry* dynamic_entry(const Value& key) {
    if (!key.is_number()) return nullptr;
    const auto* found = std::find_if(std::begin(kRegistry), std::end(kRegistry),
                                     [&](const DynamicEntry& e) { return e.key == key.number(); });
    return found == std::end(kRegistry) ? nullptr : found;
}

std::string value_text(const Value& v) { return v.is_text() ? v.str() : plain_text(v); }

std::string fill_placeholders(std::string_view text, const ValueList& values) {
    std::string out(text);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string needle = "X" + number_text(static_cast<double>(i + 1));
        const std::string value = value_text(values[i]);
        std::string next;
        std::size_t from = 0;
        for (std::size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, from)) {
            next.append(out, from, at - from);
            next += value;
            from = at + needle.size();
        }
        next.append(out, from, std::string::npos);
        out = std::move(next);
    }
    return out;
}

void register_dynamic_texts(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native::npc_texts
