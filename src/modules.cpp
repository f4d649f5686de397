// The one list that maps module paths to their native parts, handed to the runtime by hosts of the
// whole layer. Loading a module runs its data file (content/<path>.tbl) first, then the native part
// listed here. Each part lives at src/modules/<module path>.cpp.
#include "gamelayer/modules.hpp"

#include <array>

#include "modules/modules.hpp"

namespace gamelayer {

namespace {

constexpr std::array kNativeModules = {
    NativeModule{"script/main", native::startup},
    // Script core
    NativeModule{"data/text", native::text_module},
    NativeModule{"data/script_definition", native::script_definition},
    NativeModule{"data-a/gameconf", native::gameconf},
    NativeModule{"script/game_module_fun", native::game_module_fun},
    NativeModule{"script/layout_fun", native::layout_fun},
    NativeModule{"script/__record", native::traffic_recorder},
    // Content accessors
    NativeModule{"data/area_checker", native::area_checker},
    NativeModule{"data/ActivityCfgVer", native::activity_cfg_ver},
    NativeModule{"data/global_game_data", native::global_game_data},
    // Feature scripts
    NativeModule{"script/common_fun", native::common_fun},
    NativeModule{"script/event_listener", native::event_listener},
    NativeModule{"script/notification", native::notification},
    NativeModule{"script/func_data", native::func_data},
    NativeModule{"script/itemspecial_data", native::itemspecial_data},
    NativeModule{"script/tasktips", native::tasktips},
    NativeModule{"script/layer_data", native::layer_data},
    NativeModule{"script/plist_loader", native::plist_loader},
    NativeModule{"script/parse_prop", native::parse_prop},
    NativeModule{"script/pet_data_fun", native::pet_data_fun},
    NativeModule{"script/minimap", native::minimap},
    NativeModule{"script/sound_loader", native::sound_loader},
    NativeModule{"script/npc_fun", native::npc_fun},
    NativeModule{"script/guide_fun", native::guide_fun},
    NativeModule{"script/init_data", native::init_data},
    NativeModule{"script/activity_func", native::activity_func},
    NativeModule{"script/test", native::animation_test},
    NativeModule{"script/chat_func", native::chat_func},
};

}  // namespace

std::span<const NativeModule> layer_modules() noexcept { return kNativeModules; }

}  // namespace gamelayer
