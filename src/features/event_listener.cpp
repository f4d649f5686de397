// The event listener gdeventlistener ("script/event_listener").
#include "modules.hpp"

namespace gamelayer::native {

void event_listener(Runtime&) {}

}  // namespace gamelayer::native
