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

}  // namespace gamelayer::native::activity_captions
