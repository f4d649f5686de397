// The notification bridge tknotification ("script/notification").
#include "modules.hpp"

namespace gamelayer::native {

void notification(Runtime&) {}

}  // namespace gamelayer::native
