// Map and scene queries of "script/common_fun": the map record and its fields, safe areas and
// monster placements, the scene music, the special-scene flags, the event bosses of a scene, and the
// live scene and hero properties that the host keeps in the store.
#include <initializer_list>
#include <string>

#include "modules/modules.hpp"
#include "modules/script/common_fun/resource_names.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::text_field;

constexpr std::string_view kSoundFolder = "data-a/sound/";
constexpr std::string_view kSoundExtension = ".mp3";
constexpr std::string_view kOtherMusic = "music_other";

// The horse-race arena and the contest scene.
constexpr double kRaceScenes[] = {270, 271};
constexpr double kContestScene = 220;

Value map_row(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdMaps", id, "cb_get_map_data, unknown mapID:");
}

// The length of a list, 0 for anything that is not a table.
Value list_length(const Value& list) {
    return Value(list.is_table() ? static_cast<double>(list.table()->length()) : 0.0);
}

// The fields of a list entry, each 0 when missing; all 0 when there is no such entry.
Values entry_fields(const Value& list, const Value& index, std::initializer_list<std::string_view> keys) {
    const Value entry = field(list, index);
    Values out;
    for (std::string_view key : keys) out.push_back(rows::field_or(entry, key, Value(0)));
    return out;
}

Values g_get_map_peace_area_cnt(Runtime& rt, const Values& a) {
    return {list_length(field(map_row(rt, arg(a, 0)), Value("area")))};
}

Values g_get_map_peace_area_id(Runtime& rt, const Values& a) {
    const Value id = field(field(map_row(rt, arg(a, 0)), Value("area")), arg(a, 1));
    return {id.is_nil() ? Value(0) : id};
}

Values g_get_map_monster_count(Runtime& rt, const Values& a) {
    return {list_length(field(map_row(rt, arg(a, 0)), Value("monsters")))};
}

// g_get_map_monster_data(scene id, index): monster id and map position of one placement.
Values g_get_map_monster_data(Runtime& rt, const Values& a) {
    const Value monsters = field(map_row(rt, arg(a, 0)), Value("monsters"));
    return entry_fields(monsters, arg(a, 1), {"id", "posx", "posy"});
}

// g_get_scene_music(scene id): the path of the map's music; a map without a record or without a
// sound of its own ("", 0 or "0") plays the music of other places. A sound name that would leave the
// sound folder is refused with one line and plays that music too.
Values g_get_scene_music(Runtime& rt, const Values& a) {
    const Value& scene = arg(a, 0);
    const Value sound = field(map_row(rt, scene), Value("sound"));
    std::string name;
    if (sound.is_text()) name = sound.str();
    if (sound.is_number()) name = number_text(sound.number());
    if (name.empty() || name == "0") {
        name = kOtherMusic;
    } else if (!safe_resource_name(name)) {
        rt.log_error({Value("g_get_scene_music, unsafe sound name:"), sound, scene});
        name = kOtherMusic;
    }
    return {Value(std::string(kSoundFolder) + name + std::string(kSoundExtension))};
}

Values g_get_map_sai_ma_chang_flag(Runtime&, const Values& a) {
    for (double scene : kRaceScenes)
        if (rows::is_number(arg(a, 0), scene)) return {Value(1)};
    return {Value(0)};
}

Values g_get_map_cheng_ba_tian_xia_flag(Runtime&, const Values& a) {
    return {Value(rows::is_number(arg(a, 0), kContestScene) ? 1 : 0)};
}

// The event bosses of a scene, from the host's gdBossInMap; a scene without an entry (or no table at
// all) has none.
Value event_bosses(Runtime& rt, const Value& scene) { return field(rt.global("gdBossInMap"), scene); }

Values g_get_map_event_monster_count(Runtime& rt, const Values& a) {
    return {list_length(event_bosses(rt, arg(a, 0)))};
}

Values g_get_map_event_monster_data(Runtime& rt, const Values& a) {
    return entry_fields(event_bosses(rt, arg(a, 0)), arg(a, 1), {"id", "x", "y"});
}

// cb_get_scene_prop_key(property name): the SceneProp id of the name. A name that the enumeration
// does not hold is reported by its guard, then logged here, and gives 0.
Values cb_get_scene_prop_key(Runtime& rt, const Values& a) {
    const Value& name = arg(a, 0);
    const Value props = rt.global("SceneProp");
    const Value id = props.is_table() ? rt.index(props, name, "SceneProp") : Value();
    if (!id.is_nil()) return {id};
    rt.log_error({Value("cb_get_scene_prop_key, unknown keyName:"), name});
    return {Value(0)};
}

// A property the host keeps in a store module under "prop_" + the property id (a missing id counts
// as 0), or 0 when the store holds nothing there.
Value store_prop(Runtime& rt, std::string_view module, const Value& id) {
    std::string key = "prop_";
    if (id.is_text())
        key += id.text();
    else
        append_number(key, rows::number_or_zero(id));
    const Value v = arg(rt.call("gdtolvik.get_data", {Value(module), Value(key)}), 0);
    return v.truthy() ? v : Value(0);
}

Values cb_get_scene_prop(Runtime& rt, const Values& a) { return {store_prop(rt, "scene", arg(a, 0))}; }

Values cb_get_entity_prop(Runtime& rt, const Values& a) { return {store_prop(rt, "hero", arg(a, 0))}; }

constexpr FunctionRow kRows[] = {
    {"cb_get_map_data", rows::record_query<map_row>},
    {"cb_get_scene_type", number_field<map_row, "type">},
    {"cb_get_scene_name", text_field<map_row, "name">},
    {"g_get_map_mining_flag", number_field<map_row, "mine">},
    {"g_get_scene_pk_red_flag", number_field<map_row, "pkred", 1>},
    {"g_get_map_hide_in_world_map_flag", number_field<map_row, "hideInWorldMap">},
    {"cb_get_scene_event_id", number_field<map_row, "eventid">},
    {"g_get_map_peace_area_cnt", g_get_map_peace_area_cnt},
    {"g_get_map_peace_area_id", g_get_map_peace_area_id},
    {"g_get_map_monster_count", g_get_map_monster_count},
    {"g_get_map_monster_data", g_get_map_monster_data},
    {"g_get_scene_music", g_get_scene_music},
    {"g_get_map_sai_ma_chang_flag", g_get_map_sai_ma_chang_flag},
    {"g_get_map_cheng_ba_tian_xia_flag", g_get_map_cheng_ba_tian_xia_flag},
    {"g_get_map_event_monster_count", g_get_map_event_monster_count},
    {"g_get_map_event_monster_data", g_get_map_event_monster_data},
    {"cb_get_scene_prop_key", cb_get_scene_prop_key},
    {"cb_get_scene_prop", cb_get_scene_prop},
    {"cb_get_entity_prop", cb_get_entity_prop},
};

}  // namespace

void common_fun_maps_scenes(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
