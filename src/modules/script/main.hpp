// The start-up module "script/main".
#pragma once

#include <span>
#include <string_view>

#include "gamelayer/runtime.hpp"

namespace gamelayer {

void run_startup_module(Runtime& rt);

// The module lists of start-up and reload, in load order.
std::span<const std::string_view> default_data_list();
std::span<const std::string_view> script_list();
std::span<const std::string_view> layout_list();

}  // namespace gamelayer
