// The accessors of tActivityCfgVer ("data/ActivityCfgVer").
#include "modules.hpp"

namespace gamelayer::native {

void activity_cfg_ver(Runtime&) {}

}  // namespace gamelayer::native
