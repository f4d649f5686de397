// The query functions and event raisers of "script/common_fun".
#include "modules.hpp"

namespace gamelayer::native {

void common_fun(Runtime&) {}

}  // namespace gamelayer::native
