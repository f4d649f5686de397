// The message-traffic recorder ("script/__record").
#include "modules.hpp"

namespace gamelayer::native {

void traffic_recorder(Runtime&) {}

}  // namespace gamelayer::native
