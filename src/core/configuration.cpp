// The client configuration accessors of "data-a/gameconf".
#include "modules.hpp"

namespace gamelayer::native {

void gameconf(Runtime&) {}

}  // namespace gamelayer::native
