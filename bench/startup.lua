-- Start-up over the shipped content in a stock interpreter: the same module files in the same order
-- as the layer's start-up, with require, init_table_safely and text.get of its own, printing the
-- same 82 lines.   lua5.4 bench/startup.lua CONTENT_DIR
local dir = arg[1] or "content"
local loaded = {}

function init_table_safely(t)
  if type(t) == "table" then return t end
  return {}
end

local function run_file(path)
  local f = io.open(dir .. "/" .. path .. ".tbl", "rb")
  if not f then return end  -- a module with a native part only
  local source = f:read("a")
  f:close()
  local chunk, err = load(source, "@" .. path .. ".tbl", "t")
  if not chunk then error(err) end
  chunk()
end

function require(path)
  if loaded[path] then return end
  run_file(path)
  loaded[path] = true
end

text = {}
function text.get(key, ...)
  local stored = text_info and text_info[key]
  if not stored then
    print("Can't find k:" .. tostring(key) .. "   in table text!")
    return key
  end
  local s = tostring(stored)
  for i, a in ipairs({...}) do
    s = s:gsub("{@" .. (i - 1) .. "}", function() return tostring(a) end)
  end
  return s
end

local data_list = {
  "definition", "script_definition", "area_checker", "event_data", "item_data", "item_data_ex",
  "gene_data", "skill_data", "loot_data", "monster_data", "npc_data", "quest_data", "quest_data_ex",
  "maps_data", "shops_data", "pet_data", "tips_data", "attribute_data", "guild_data", "honor_data",
  "emigrated_data", "global_game_data", "sprider_data", "options_data", "bigcontent_data",
  "smallsecretary_data", "activitygift_data", "giftpacks_data", "monstermap_data", "effect_data",
  "random_tips", "rewardex_data", "rubish_data", "vip_data", "anim_order_data", "headtitile_data",
  "special_reborn_item", "copynotify_data", "mini_pkg_res_map", "combinedserver_data",
  "ActivityCfgVer", "text"}
local script_list = {
  "name_data", "plist_loader", "common_fun", "parse_prop", "npc_fun", "notification", "tasktips",
  "layer_data", "pet_data_fun", "game_module_fun", "guide_fun", "event_listener", "layout_fun",
  "minimap", "activity_func", "chat_func", "sound_loader", "init_data", "filter_data", "func_data",
  "itemspecial_data", "__record"}
local layout_list = {
  "layout", "layout_activity", "layout_chat", "layout_common", "layout_guide", "layout_guild",
  "layout_loading", "layout_login", "layout_main_ui", "layout_map", "layout_notification",
  "layout_social", "layout_task", "layout_team", "layout_vip", "layout_design"}

require("data/text")
require("data-a/gameconf")
print("Success to load game config data")
require("data-a/animframes_data")
print("Success to load anim images cnt data")
for _, name in ipairs(data_list) do
  require("data/" .. name)
  print("Success to load " .. name)
end
for _, name in ipairs(script_list) do
  require("script/" .. name)
  print("Success to load " .. name .. "<functions>")
end
for _, name in ipairs(layout_list) do
  require("layout/" .. name)
  print("Success to load " .. name .. "<layout>")
end
