// The captions of "script/activity_func": display texts under "activity_func_" and a number, looked
// up on every use.
#pragma once

#include <string>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::activity_captions {

inline Value caption(Runtime& rt, int n) { return text(rt, "activity_func_" + std::to_string(n)); }

inline std::string caption_text(Runtime& rt, int n) { return plain_text(caption(rt, n)); }

// A number or a text as it reads inside a display text; anything else adds nothing.
inline std::string piece_text(const Value& v) {
    if (v.is_text()) return v.str();
    if (v.is_number()) return number_text(v.number());
    return {};
}

}  // namespace gamelayer::native::activity_captions
