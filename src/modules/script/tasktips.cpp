// The task tip styles of "script/tasktips": the colour and font size of a style id, as members of the
// module table tasktips (kept across reloads with whatever the host placed in it).
#include <array>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

struct TipStyle {
    double red, green, blue, font_size;
};

// By style id, from 0.
constexpr std::array<TipStyle, 4> kStyles = {{
    {255, 0, 0, 14},
    {0, 0, 255, 14},
    {0, 255, 0, 12},
    {255, 255, 255, 12},
}};

// The style of a whole-number id from 0 to 3, or null.
const TipStyle* style_of(const Value& id) {
    if (!id.is_number() || !id.is_integer() || id.number() < 0 || id.number() >= static_cast<double>(kStyles.size())) return nullptr;
    return &kStyles[static_cast<std::size_t>(id.number())];
}

// get_tasktips_color(style id) -> red, green, blue; white for an unknown style.
Values get_tasktips_color(Runtime&, const Values& a) {
    const TipStyle* s = style_of(arg(a, 0));
    if (!s) return {Value(255), Value(255), Value(255)};
    return {Value(s->red), Value(s->green), Value(s->blue)};
}

// get_tasktips_fontsize(style id) -> the font size; 50 for an unknown style.
Values get_tasktips_fontsize(Runtime&, const Values& a) {
    const TipStyle* s = style_of(arg(a, 0));
    return {Value(s ? s->font_size : 50)};
}

constexpr FunctionRow kFunctions[] = {
    {"get_tasktips_color", get_tasktips_color},
    {"get_tasktips_fontsize", get_tasktips_fontsize},
};

}  // namespace

void tasktips(Runtime& rt) { register_members(rt, "tasktips", kFunctions); }

}  // namespace gamelayer::native
