// The rule formulas of gdGame ("data/global_game_data").
#include "modules.hpp"

namespace gamelayer::native {

void global_game_data(Runtime&) {}

}  // namespace gamelayer::native
