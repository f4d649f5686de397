// The query functions and event raisers of "script/common_fun".
#include "modules/modules.hpp"

namespace gamelayer::native {

// The parts of the module, each in its own file.
void common_fun_events(Runtime& rt);        // events.cpp: g_dispatcherEvent, g_sendMessage
void common_fun_items(Runtime& rt);         // items.cpp: item record and fields, gold icon, mining flag
void common_fun_pets_looks(Runtime& rt);    // pets_looks.cpp: pet record, costumes, reborn tag, colours
void common_fun_monsters(Runtime& rt);      // monsters.cpp: monster record and fields, boss level by name
void common_fun_skills_genes(Runtime& rt);  // skills_genes.cpp: skill and gene records and fields
void common_fun_npcs_quests(Runtime& rt);   // npcs_quests.cpp: NPC and quest records and fields
void common_fun_maps_scenes(Runtime& rt);   // maps_scenes.cpp: map record and fields, scene music and props
void common_fun_anim_paths(Runtime& rt);    // anim_paths.cpp: draw order, animation sheet paths and caches
void common_fun_rich_text(Runtime& rt);     // rich_text.cpp: rich-text splitter and its segments
void common_fun_task_desc(Runtime& rt);     // task_desc.cpp: the quest tracker's task description
void common_fun_names_words(Runtime& rt);   // names_words.cpp: random name and tip, word filter, account name
void common_fun_shops_gifts(Runtime& rt);   // shops_gifts.cpp: shops, gift packs, competitions, invite hours
void common_fun_guild_vip(Runtime& rt);     // guild_vip.cpp: guild prayers, buildings, auras; VIP privileges
void common_fun_titles_cooldowns(Runtime& rt);  // titles_cooldowns.cpp: head titles, cool-downs, constants

void common_fun(Runtime& rt) {
    common_fun_events(rt);
    common_fun_items(rt);
    common_fun_pets_looks(rt);
    common_fun_monsters(rt);
    common_fun_skills_genes(rt);
    common_fun_npcs_quests(rt);
    common_fun_maps_scenes(rt);
    common_fun_anim_paths(rt);
    common_fun_rich_text(rt);
    common_fun_task_desc(rt);
    common_fun_names_words(rt);
    common_fun_shops_gifts(rt);
    common_fun_guild_vip(rt);
    common_fun_titles_cooldowns(rt);
}

}  // namespace gamelayer::native
