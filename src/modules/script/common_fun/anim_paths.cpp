// Animation queries of "script/common_fun": the draw order of a figure's sprite layers, the NPCs that
// keep their own look in the reduced resource package, and the path of an animation sheet by figure
// kind, id and state, with the reduced package's substitutes and a cache of every path built.
//
// The two path caches (general sheets and mount sheets) belong to one run of the module: each run
// of the entry point starts them empty, so a reload of the logic modules forgets every path.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "modules/modules.hpp"
#include "modules/script/common_fun/resource_names.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kAnimationFolder = "data-a/animation/";

// The figure kinds (AnimType) that have a sheet builder.
constexpr double kCloth = 1;
constexpr double kWeapon = 2;
constexpr double kPet = 10;
constexpr double kNpc = 11;
constexpr double kMonster = 12;
constexpr double kSlave = 13;
constexpr double kEffect = 20;

// The states that name an effect's stage.
constexpr double kEffectMiddle = 1;
constexpr double kEffectTarget = 2;

// The body id of the default female look.
constexpr double kFemaleBody = -2;

// NPCs drawn with their own sheet in the reduced resource package; every other NPC is drawn as 154.
constexpr std::array<int, 23> kNpcDefaultEquipFilter = {113, 118, 139, 140, 141, 143, 144, 145, 146, 147, 148, 149,
                                                        165, 184, 186, 187, 188, 206, 209, 220, 260, 261, 262};
constexpr int kMiniPkgNpc = 154;

// Draw position of a layer that has no entry under an existing direction and action.
constexpr int kLayerWithoutEntry = 3;

struct Sheet {
    std::string_view folder;
    std::string name;
};

using Builder = Sheet (*)(Runtime&, double id, double state);

std::string with_state(const std::string& base, double state) { return base + "_" + number_text(state); }

Sheet cloth(Runtime& rt, double id, double state) {
    std::optional<std::string> base;
    if (id > 0) base = text_form(field(rows::item(rt, Value(id)), Value("anim")));
    return {"cloth/", with_state(base.value_or(id == kFemaleBody ? "f_000" : "m_000"), state)};
}

// Every weapon id is looked up, 0 included.
Sheet weapon(Runtime& rt, double id, double state) {
    const auto base = text_form(field(rows::item(rt, Value(id)), Value("anim")));
    return {"weapon/", with_state(base.value_or("w_001"), state)};
}

// A pet is always drawn on the sheet from before its rebirth.
Sheet pet(Runtime& rt, double id, double state) {
    const auto base = text_form(field(rows::pet(rt, Value(id)), {Value("anim"), Value("n")}));
    return {"pet/", with_state(base.value_or("p_001"), state)};
}

// An NPC's sheet has no state.
Sheet npc(Runtime& rt, double id, double) {
    const auto base = text_form(field(rows::npc(rt, Value(id)), Value("anim")));
    return {"cloth/", base.value_or("npc_001")};
}

Sheet monster(Runtime& rt, double id, double state) {
    const auto base = text_form(field(rows::monster(rt, Value(id)), Value("anim")));
    return {"cloth/", with_state(base.value_or("g_000"), state)};
}

// The Taoist's summoned beast by its number, without a lookup.
Sheet slave(Runtime&, double id, double state) { return {"cloth/", with_state("b_00" + number_text(id - 1), state)}; }

// A skill effect's sheet by stage, without a state suffix.
Sheet effect(Runtime& rt, double id, double state) {
    const std::string_view key = state == kEffectMiddle   ? "effect_mid"
                                 : state == kEffectTarget ? "effect_tgt"
                                                          : "effect_src";
    const auto base = text_form(field(rows::skill(rt, Value(id)), Value(key)));
    return {"effect/", base.value_or("e_000")};
}

// The mount shown under a body item.
Sheet horse(Runtime& rt, double id, double state) {
    std::optional<std::string> base;
    if (id > 0) base = text_form(field(rows::item(rt, Value(id)), Value("horseanim")));
    return {"horse/", with_state(base.value_or(id == kFemaleBody ? "zf_001" : "zm_002"), state)};
}

Builder general_builder(double kind) {
    if (kind == kCloth) return cloth;
    if (kind == kWeapon) return weapon;
    if (kind == kPet) return pet;
    if (kind == kNpc) return npc;
    if (kind == kMonster) return monster;
    if (kind == kSlave) return slave;
    if (kind == kEffect) return effect;
    return nullptr;
}

Builder mount_builder(double kind) { return kind == kCloth ? horse : nullptr; }

bool mini_mode(Runtime& rt) {
    const Value mini = field(rt.global("gameconf"), Value("mini"));
    return mini.truthy() && !rows::is_number(mini, 0);
}

int npc_default_equip(const Value& id) {
    for (int npc : kNpcDefaultEquipFilter)
        if (rows::is_number(id, npc)) return npc;
    return kMiniPkgNpc;
}

// The sheet name the reduced package holds in place of `name`: the name without its last two bytes
// is looked up in each category of gdMiniPkgResMap (in key order); the substitute keeps those two
// bytes. A name that no category holds stays as it is.
std::string mini_pkg_anim_name(Runtime& rt, const std::string& name) {
    const std::size_t cut = name.size() >= 2 ? name.size() - 2 : 0;
    const Value head(std::string_view(name).substr(0, cut));
    const std::string_view tail = std::string_view(name).substr(cut);
    const Value categories = rt.global("gdMiniPkgResMap");
    if (!categories.is_table()) return name;
    for (const Value& category : categories.table()->sorted_keys())
        if (auto base = text_form(field(categories.table()->get(category), head))) return *base + std::string(tail);
    return name;
}

using PathCache = std::unordered_map<std::string, Value>;

struct PathCaches {
    PathCache general;
    PathCache mount;
};

// g_get_anim_path and g_get_horse_anim_path: the path of the sheet of (kind, id, state), each 0 when
// missing or not a number. Only built paths are kept; a kind without a builder logs on every call.
Values anim_path(Runtime& rt, const Values& a, Builder (*builder_of)(double), PathCache& cache) {
    const double kind = rows::number_or_zero(arg(a, 0));
    double id = rows::number_or_zero(arg(a, 1));
    const double state = rows::number_or_zero(arg(a, 2));
    const bool mini = mini_mode(rt);
    if (mini && kind == kNpc) id = npc_default_equip(Value(id));

    const std::string key = number_text(kind) + "_" + number_text(id) + "_" + number_text(state);
    if (auto hit = cache.find(key); hit != cache.end()) return {hit->second};

    const Builder build = builder_of(kind);
    if (!build) {
        rt.log_error({Value("g_get_anim_path, unknown animType:"), Value(kind)});
        return {Value("")};
    }
    Sheet sheet = build(rt, id, state);
    if (mini) sheet.name = mini_pkg_anim_name(rt, sheet.name);
    // The sheet name comes from content texts: one that would leave the animation folder is refused.
    if (!safe_resource_name(sheet.name)) {
        rt.log_error({Value("g_get_anim_path, unsafe sheet name:"), Value(sheet.name), Value(kind), Value(id)});
        return {Value("")};
    }
    const Value path(std::string(kAnimationFolder) + std::string(sheet.folder) + sheet.name);
    cache.emplace(key, path);
    return {path};
}

// g_get_anim_order_data(direction, action, layer): the draw position of the layer; 3 when the
// direction and action exist but the layer has no entry, 0 when the direction or action has none.
Values g_get_anim_order_data(Runtime& rt, const Values& a) {
    const Value layers = field(rt.global("gdAnimOrder"), {arg(a, 0), arg(a, 1)});
    if (!layers.is_table()) return {Value(0)};
    const Value position = field(layers, arg(a, 2));
    return {position.is_nil() ? Value(kLayerWithoutEntry) : position};
}

Values g_get_npc_default_equip(Runtime&, const Values& a) { return {Value(npc_default_equip(arg(a, 0)))}; }

constexpr FunctionRow kRows[] = {
    {"g_get_anim_order_data", g_get_anim_order_data},
    {"g_get_npc_default_equip", g_get_npc_default_equip},
};

// The functions over the caches of this run of the module.
struct CachedRow {
    std::string_view name;
    Builder (*builder_of)(double);
    PathCache PathCaches::*cache;
};

constexpr CachedRow kCachedRows[] = {
    {"g_get_anim_path", general_builder, &PathCaches::general},
    {"g_get_horse_anim_path", mount_builder, &PathCaches::mount},
};

}  // namespace

void common_fun_anim_paths(Runtime& rt) {
    register_globals(rt, kRows);
    auto caches = std::make_shared<PathCaches>();
    for (const CachedRow& row : kCachedRows) {
        define_function(rt, row.name, [caches, row](Runtime& r, const Values& a) {
            return anim_path(r, a, row.builder_of, (*caches).*row.cache);
        });
    }
}

}  // namespace gamelayer::native
