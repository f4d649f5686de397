// The layer's native parts: every module path with code of its own. A host hands them to the runtime:
//     RuntimeOptions options;
//     options.modules = gamelayer::layer_modules();
#pragma once

#include <span>

#include "gamelayer/runtime.hpp"

namespace gamelayer {

std::span<const NativeModule> layer_modules() noexcept;

}  // namespace gamelayer
