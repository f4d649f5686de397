// The native parts of modules, one function per module path; src/modules.cpp lists them by path and
// each lives at src/modules/<module path>.cpp.
#pragma once

#include "gamelayer/runtime.hpp"

namespace gamelayer::native {

// Script core
void startup(Runtime& rt);                 // script/main
void text_module(Runtime& rt);             // data/text
void script_definition(Runtime& rt);       // data/script_definition
void gameconf(Runtime& rt);                // data-a/gameconf
void game_module_fun(Runtime& rt);         // script/game_module_fun
void layout_fun(Runtime& rt);              // script/layout_fun
void traffic_recorder(Runtime& rt);        // script/__record

// Content accessors
void area_checker(Runtime& rt);            // data/area_checker
void activity_cfg_ver(Runtime& rt);        // data/ActivityCfgVer
void global_game_data(Runtime& rt);        // data/global_game_data

// Feature scripts
void common_fun(Runtime& rt);              // script/common_fun
void event_listener(Runtime& rt);          // script/event_listener
void notification(Runtime& rt);            // script/notification
void func_data(Runtime& rt);               // script/func_data
void itemspecial_data(Runtime& rt);        // script/itemspecial_data
void tasktips(Runtime& rt);                // script/tasktips
void layer_data(Runtime& rt);              // script/layer_data
void plist_loader(Runtime& rt);            // script/plist_loader
void parse_prop(Runtime& rt);              // script/parse_prop
void pet_data_fun(Runtime& rt);            // script/pet_data_fun
void minimap(Runtime& rt);                 // script/minimap
void sound_loader(Runtime& rt);            // script/sound_loader
void npc_fun(Runtime& rt);                 // script/npc_fun
void guide_fun(Runtime& rt);               // script/guide_fun
void init_data(Runtime& rt);               // script/init_data
void activity_func(Runtime& rt);           // script/activity_func
void animation_test(Runtime& rt);          // script/test
void chat_func(Runtime& rt);               // script/chat_func

}  // namespace gamelayer::native
