// The text lookup of "data/text".
#include "modules.hpp"

namespace gamelayer::native {

void text_module(Runtime&) {}

}  // namespace gamelayer::native
