// The query functions and event raisers of "script/common_fun".
#include "modules/modules.hpp"

namespace gamelayer::native {

// The parts of the module, each in its own file.
void common_fun_events(Runtime& rt);  // events.cpp: g_dispatcherEvent, g_sendMessage

void common_fun(Runtime& rt) { common_fun_events(rt); }

}  // namespace gamelayer::native
