// The activity module "script/activity_func": what the host's activity panel shows in its six views
// (rows, names, times, levels, NPCs, bosses and the reward items of a row), the status lines of the
// activity the player is in, the arena and treasure-hunt history lines, and the single-recharge
// prizes.
#include "modules/modules.hpp"

namespace gamelayer::native {

// The parts of the module, each in its own file.
void activity_func_panel(Runtime& rt);    // panel.cpp: activity and boss getters, view queries, reward items
void activity_func_state(Runtime& rt);    // state_lines.cpp: status lines of the current activity
void activity_func_records(Runtime& rt);  // records.cpp: history lines, single-recharge prizes

void activity_func(Runtime& rt) {
    activity_func_panel(rt);
    activity_func_state(rt);
    activity_func_records(rt);
}

}  // namespace gamelayer::native
