// The sound lists of "script/sound_loader": the counts and paths of the client's sound effects and
// music tracks by number. The lists are gdSoundData.effect and gdSoundData.music, which the module's
// data file assigns whole on every run (free effect numbers hold ""); every query reads gdSoundData
// by name at call time.
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

Value sound_list(Runtime& rt, std::string_view kind) { return field(rt.global("gdSoundData"), Value(kind)); }

Values list_length(Runtime& rt, std::string_view kind) {
    const Value list = sound_list(rt, kind);
    return {Value(static_cast<double>(list.is_table() ? list.table()->length() : 0))};
}

Values list_path(Runtime& rt, std::string_view kind, const Value& number) {
    const Value path = field(sound_list(rt, kind), number);
    return {path.truthy() ? path : Value("")};
}

// g_get_effect_sound_cnt(): the length of the effect list, free numbers included.
Values g_get_effect_sound_cnt(Runtime& rt, const Values&) { return list_length(rt, "effect"); }
// g_get_music_sound_cnt(): the length of the music list.
Values g_get_music_sound_cnt(Runtime& rt, const Values&) { return list_length(rt, "music"); }
// g_get_effect_sound_path(number): the effect's path; "" for a free number or one outside the list.
Values g_get_effect_sound_path(Runtime& rt, const Values& a) { return list_path(rt, "effect", arg(a, 0)); }
// g_get_music_sound_path(number): the track's path; "" for a number outside the list.
Values g_get_music_sound_path(Runtime& rt, const Values& a) { return list_path(rt, "music", arg(a, 0)); }

constexpr FunctionRow kFunctions[] = {
    {"g_get_effect_sound_cnt", g_get_effect_sound_cnt},
    {"g_get_music_sound_cnt", g_get_music_sound_cnt},
    {"g_get_effect_sound_path", g_get_effect_sound_path},
    {"g_get_music_sound_path", g_get_music_sound_path},
};

}  // namespace

void sound_loader(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native
