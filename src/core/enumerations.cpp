// The guards of the property enumerations ("data/script_definition").
#include "modules.hpp"

namespace gamelayer::native {

void script_definition(Runtime&) {}

}  // namespace gamelayer::native
