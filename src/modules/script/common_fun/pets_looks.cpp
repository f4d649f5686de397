// Pet and player-look queries of "script/common_fun": the pet record and its animation name, costume
// and default-equipment item ids, the guild welfare items, the reborn tag and the beast's name colour.
#include <array>
#include <string>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

struct Color {
    int r, g, b;
};

constexpr Color kWhite = {255, 255, 255};

// Name colour by reborn count 1 to 9; a higher count takes the colour of 9.
constexpr std::array<Color, 9> kRebornColor = {{
    {0, 255, 0},
    {0, 128, 255},
    {242, 0, 193},
    {255, 102, 0},
    {255, 0, 0},
    {0, 255, 255},
    {128, 128, 0},
    {128, 0, 255},
    {255, 204, 0},
}};

// Name colour of the summoned beast by its level 1 to 7.
constexpr std::array<Color, 7> kDogNameColor = {{
    {0, 255, 255},
    {0, 128, 255},
    {138, 215, 245},
    {60, 180, 240},
    {120, 140, 250},
    {0, 120, 215},
    {20, 70, 220},
}};

// The guild welfare items, by position 1 to 4.
constexpr std::array<int, 4> kGuildWelfareItems = {40081, 30046, 30003, 30042};

constexpr double kMale = 1;
constexpr double kFemale = 2;

// The entry at a whole position 1..size of a list, or null (a position between two whole numbers has none).
template <class T, std::size_t N>
const T* at_position(const std::array<T, N>& list, double position) {
    for (std::size_t i = 0; i < N; ++i)
        if (position == static_cast<double>(i + 1)) return &list[i];
    return nullptr;
}

Values color_results(const Color& c) { return {Value(c.r), Value(c.g), Value(c.b)}; }

// g_get_pet_anim_name(pet id, reborn): the animation name after rebirth (`s` of `anim`) when reborn is
// above 0, else the one before (`n`); "" without a record, an `anim` table or that entry.
Values g_get_pet_anim_name(Runtime& rt, const Values& a) {
    const Value anim = field(rows::pet(rt, arg(a, 0)), Value("anim"));
    const bool reborn = rows::number_or_zero(arg(a, 1)) > 0;
    return {rows::field_or(anim, reborn ? "s" : "n", Value(""))};
}

// g_get_guan_gong_cloth(gender): the costume item of the female or of the male look.
Values g_get_guan_gong_cloth(Runtime&, const Values& a) {
    return {Value(rows::is_number(arg(a, 0), kFemale) ? 81167 : 81156)};
}

// g_get_city_master_cloth_item_id(gender): the city master's costume item, male or female.
Values g_get_city_master_cloth_item_id(Runtime&, const Values& a) {
    return {Value(rows::is_number(arg(a, 0), kMale) ? 81178 : 81189)};
}

// g_get_default_equip(level, gender): the three item ids of the default look; the level is not used.
Values g_get_default_equip(Runtime&, const Values& a) {
    const int first = rows::is_number(arg(a, 1), kFemale) ? 60183 : 60182;
    return {Value(first), Value(60180), Value(80003)};
}

// g_get_cheng_ba_tian_xia_equip(gender): the three item ids of the costume of contest scene 220
// (0 = no item in that position).
Values g_get_cheng_ba_tian_xia_equip(Runtime&, const Values& a) {
    return {Value(rows::is_number(arg(a, 0), kFemale) ? 81076 : 81066), Value(0), Value(0)};
}

// g_get_guild_fu_li_item(index): the welfare item at the index; a missing index counts as 1, one of 0
// or below as 1 and one above 4 as 4. An index between two whole numbers, or one that is not a
// number, finds no item and gives 0.
Values g_get_guild_fu_li_item(Runtime&, const Values& a) {
    const Value& index = arg(a, 0);
    if (!index.is_nil() && !index.is_number()) return {Value(0)};
    double position = index.is_nil() ? 1 : index.number();
    if (position <= 0) position = 1;
    if (position > static_cast<double>(kGuildWelfareItems.size()))
        position = static_cast<double>(kGuildWelfareItems.size());
    const int* item = at_position(kGuildWelfareItems, position);
    return {Value(item ? *item : 0)};
}

// g_get_reborn_str_and_color(reborn count): the tag before a reborn player's name ("[" + count + the
// text of common_fun_3) and its colour r, g, b. A count of 0 or below (missing or not a number
// counts as 0) gives "" in white.
Values g_get_reborn_str_and_color(Runtime& rt, const Values& a) {
    const double count = rows::number_or_zero(arg(a, 0));
    if (count <= 0) return {Value(""), Value(kWhite.r), Value(kWhite.g), Value(kWhite.b)};
    const std::string tag = "[" + number_text(count) + plain_text(text(rt, "common_fun_3"));
    const double entry = count > static_cast<double>(kRebornColor.size()) ? kRebornColor.size() : count;
    const Color* color = at_position(kRebornColor, entry);
    const Color c = color ? *color : kWhite;
    return {Value(tag), Value(c.r), Value(c.g), Value(c.b)};
}

// g_get_dog_name_color(beast level): the colour of the level, white for a level without one.
Values g_get_dog_name_color(Runtime&, const Values& a) {
    const Value& level = arg(a, 0);
    const Color* color = level.is_number() ? at_position(kDogNameColor, level.number()) : nullptr;
    return color_results(color ? *color : kWhite);
}

constexpr FunctionRow kRows[] = {
    {"cb_get_pet_data", rows::record_query<rows::pet>},
    {"g_get_pet_anim_name", g_get_pet_anim_name},
    {"g_get_guan_gong_cloth", g_get_guan_gong_cloth},
    {"g_get_city_master_cloth_item_id", g_get_city_master_cloth_item_id},
    {"g_get_default_equip", g_get_default_equip},
    {"g_get_cheng_ba_tian_xia_equip", g_get_cheng_ba_tian_xia_equip},
    {"g_get_guild_fu_li_item", g_get_guild_fu_li_item},
    {"g_get_reborn_str_and_color", g_get_reborn_str_and_color},
    {"g_get_dog_name_color", g_get_dog_name_color},
};

}  // namespace

void common_fun_pets_looks(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
