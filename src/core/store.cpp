// The shared data store gdtolvik ("script/game_module_fun").
#include "modules.hpp"

namespace gamelayer::native {

void game_module_fun(Runtime&) {}

}  // namespace gamelayer::native
