// The start-up module "script/main": the module lists, the two table operations and the entry points.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// Publishes the list of content modules as a global, then loads or reloads content, script and
// layout modules on request and logs each success. startup only sets globals and registers
// functions; modules are loaded when main_initialize is called. Both full passes read the content
// names back from the global data_list, while the script and layout names come straight from the
// arrays here. A pass stops at the first exception, and what it handled before that stays as it
// is.
constexpr std::string_view kDataList[] = {
    "definition",       "script_definition", "area_checker",        "event_data",       "item_data",
    "item_data_ex",     "gene_data",         "skill_data",          "loot_data",        "monster_data",
    "npc_data",         "quest_data",        "quest_data_ex",       "maps_data",        "shops_data",
    "pet_data",         "tips_data",         "attribute_data",      "guild_data",       "honor_data",
    "emigrated_data",   "global_game_data",  "sprider_data",        "options_data",     "bigcontent_data",
    "smallsecretary_data", "activitygift_data", "giftpacks_data",   "monstermap_data",  "effect_data",
    "random_tips",      "rewardex_data",     "rubish_data",         "vip_data",         "anim_order_data",
    "headtitile_data",  "special_reborn_item", "copynotify_data",   "mini_pkg_res_map", "combinedserver_data",
    "ActivityCfgVer",   "text"};

// Names are relative to "script/". Start-up runs these after the content modules, the full reload
// runs them last.
constexpr std::string_view kScriptList[] = {
    "name_data",       "plist_loader", "common_fun",     "parse_prop",  "npc_fun",      "notification",
    "tasktips",        "layer_data",   "pet_data_fun",   "game_module_fun", "guide_fun", "event_listener",
    "layout_fun",      "minimap",      "activity_func",  "chat_func",   "sound_loader", "init_data",
    "filter_data",     "func_data",    "itemspecial_data", "__record"};

constexpr std::string_view kLayoutList[] = {
    "layout",       "layout_activity", "layout_chat",   "layout_common",       "layout_guide",  "layout_guild",
    "layout_loading", "layout_login",  "layout_main_ui", "layout_map",         "layout_notification",
    "layout_social", "layout_task",    "layout_team",   "layout_vip",          "layout_design"};

void info(Runtime& rt, std::string line) { rt.log_info({Value(line)}); }

// The content list as the global `data_list` holds it at call time.
std::vector<std::string> data_names(Runtime& rt) {
    // Read from the global, not from kDataList, so a list changed after start-up decides what is
    // loaded.
    const Value list = rt.global("data_list");
    if (!list.is_table()) throw Error("main_initialize: data_list is not a table");
    std::vector<std::string> names;
    const std::size_t n = list.table()->length();
    // Keys run from 1, matching how startup fills the table. One entry that is not a text rejects
    // the whole list before the caller handles its first name.
    for (std::size_t i = 1; i <= n; ++i) {
        const Value v = list.table()->get(static_cast<double>(i));
        if (!v.is_text()) throw Error("main_initialize: data_list[" + std::to_string(i) + "] is not a text");
        names.push_back(v.str());
    }
    return names;
}

// A calendar time as a seed: the host's clock may give any number, so what has no whole-number
// form in 64 bits (negative, not finite, too large) is clamped first.
std::uint64_t seed_of_time(double t) {
    // Written as a negated comparison because NaN fails every comparison: t < 0 would let it
    // through to the cast.
    if (!(t >= 0)) return 0;  // negative and NaN
    // The bound is 2^64. Converting a double that large to a 64-bit integer is undefined in C++,
    // so it must be caught before the cast; 1.9 passes and becomes 1.
    if (t >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(std::floor(t));
}

Values main_initialize(Runtime& rt, const Values&) {
    const Runtime::ReloadScope scope(rt, "main_initialize");
    // "text" is also the last name in the default data_list, so its path is requested here ahead
    // of all other content and again in the loop.
    rt.load("data/text");
    rt.load("data-a/gameconf");
    info(rt, "Success to load game config data");
    rt.load("data-a/animframes_data");
    info(rt, "Success to load anim images cnt data");
    for (const std::string& name : data_names(rt)) {
        rt.load("data/" + name);
        info(rt, "Success to load " + name);
    }
    for (std::string_view name : kScriptList) {
        rt.load("script/" + std::string(name));
        info(rt, "Success to load " + std::string(name) + "<functions>");
    }
    for (std::string_view name : kLayoutList) {
        rt.load("layout/" + std::string(name));
        info(rt, "Success to load " + std::string(name) + "<layout>");
    }
    // Seeding follows the loads, so this seed does not govern numbers drawn while modules run. Two
    // starts within the same whole unit of now() get the same seed.
    rt.seed(seed_of_time(rt.now()));
    collect_cycles();
    return {};
}

// Runs layouts, content, scripts, unlike start-up's content, scripts, layouts. gameconf and
// animframes_data are not in the default list, so this pass leaves them alone, and the random seed
// is kept. A malformed data_list throws only after the layouts have been reloaded.
Values reload_client_data(Runtime& rt, const Values&) {
    const Runtime::ReloadScope scope(rt, "reload_client_data");
    for (std::string_view name : kLayoutList) {
        rt.reload("layout/" + std::string(name));
        info(rt, "Success to reload " + std::string(name) + "<layout>");
    }
    for (const std::string& name : data_names(rt)) {
        rt.reload("data/" + name);
        info(rt, "Success to reload " + name);
    }
    for (std::string_view name : kScriptList) {
        rt.reload("script/" + std::string(name));
        info(rt, "Success to reload " + std::string(name) + "<functions>");
    }
    collect_cycles();  // the tables the reload replaced
    return {};
}

Values reload_script_data(Runtime& rt, const Values& args) {
    const Value& path = arg(args, 0);
    // A missing or non-text path is ignored silently, whereas a text that is no valid module path
    // throws.
    if (!path.is_text()) return {};
    // Only module paths are accepted: never ".." or an absolute path, so no other file can be read.
    if (!Runtime::valid_module_path(path.text()))
        throw Error("reload_script_data: invalid module path \"" + path.str() + "\"");
    const Runtime::ReloadScope scope(rt, "reload_script_data");
    rt.reload(path.text());
    collect_cycles();
    return {};
}

// Hands back the very table it was given, so its contents survive when a module runs again; nil or
// any other value yields a new empty table.
Values init_table_safely(Runtime&, const Values& args) {
    const Value& v = arg(args, 0);
    if (v.is_table()) return {v};
    return {Value(Table::make())};
}

// Marks the caller's own table, not a copy, and throws for anything else instead of substituting a
// table as init_table_safely does.
Values disable_table_new_indexing(Runtime&, const Values& args) {
    const Value& v = arg(args, 0);
    if (!v.is_table()) throw Error("disableTableNewIndexing: the argument is not a table");
    v.table()->set_guarded(true);
    return {};
}

}  // namespace

void startup(Runtime& rt) {
    TableRef list = Table::make();
    // Index 0 goes to key 1, so the 42 names fill keys 1 to 42 without a gap, as data_names
    // expects.
    for (std::size_t i = 0; i < std::size(kDataList); ++i) list->set(Value(static_cast<double>(i + 1)), Value(kDataList[i]));
    rt.set_global("data_list", Value(list));
    rt.set_global("gdServer", Value(false));
    rt.set_global("gdQuestLineBegin", Value(Table::make()));
    static constexpr FunctionRow kFunctions[] = {
        {"init_table_safely", init_table_safely},
        {"disableTableNewIndexing", disable_table_new_indexing},
        {"main_initialize", main_initialize},
        {"reload_client_data", reload_client_data},
        {"reload_script_data", reload_script_data},
    };
    register_globals(rt, kFunctions);
    // Uses the same rows as the registration, so an entry point added to kFunctions is protected
    // too.
    for (const FunctionRow& row : kFunctions) rt.protect(row.name);
}

}  // namespace gamelayer::native
