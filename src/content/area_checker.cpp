// The area checks of "data/area_checker".
#include "modules.hpp"

namespace gamelayer::native {

void area_checker(Runtime&) {}

}  // namespace gamelayer::native
