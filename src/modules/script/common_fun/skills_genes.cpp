// Skill and gene queries of "script/common_fun": the skill record, its fields and sound path, the first
// skill of the horse-race arena, the gene record and its icon.
#include <string>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

using rows::number_field;
using rows::text_field;

constexpr int kHorseRaceFirstSkill = 2031;

// g_get_skill_sound(skill id): "data-a/sound/" + the skill's sound + ".mp3" when the sound, taken as
// text (a number in the number form), is longer than one byte; else "". A silent skill stores 0,
// which gives "".
Values g_get_skill_sound(Runtime& rt, const Values& a) {
    const Value sound = field(rows::skill(rt, arg(a, 0)), Value("sound"));
    std::string name;
    if (sound.is_number())
        name = number_text(sound.number());
    else if (sound.is_text())
        name = sound.str();
    if (name.size() <= 1) return {Value("")};
    return {Value("data-a/sound/" + name + ".mp3")};
}

Values g_get_sai_ma_chang_first_skill(Runtime&, const Values&) { return {Value(kHorseRaceFirstSkill)}; }

constexpr FunctionRow kRows[] = {
    {"cb_get_skill_data", rows::record_query<rows::skill>},
    {"g_get_skill_name", text_field<rows::skill, "name">},
    {"g_get_skill_need_mana", number_field<rows::skill, "mana">},
    {"g_get_skill_cd", number_field<rows::skill, "cooldown">},
    {"g_get_skill_sound", g_get_skill_sound},
    {"g_get_sai_ma_chang_first_skill", g_get_sai_ma_chang_first_skill},
    {"g_get_gene_data", rows::record_query<rows::gene>},
    {"g_get_gene_icon", text_field<rows::gene, "icon">},
};

}  // namespace

void common_fun_skills_genes(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
