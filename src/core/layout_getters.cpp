// The typed getters of the screen layout tables ("script/layout_fun").
#include "modules.hpp"

namespace gamelayer::native {

void layout_fun(Runtime&) {}

}  // namespace gamelayer::native
