// The monster sprite-usage report: for every monster look, how many monsters use it and how many bytes
// its sheet images in ./cloth take, and the monster sheet images there that no monster uses.
#pragma once

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// What one monster look takes: the number of monster records with it and the bytes of its sheets.
struct LookUsage {
    double used = 0;
    double size = 0;
};

// Monster looks by name, in byte order of the names.
using MonsterUsage = std::map<std::string, LookUsage, std::less<>>;

// The looks of a monster table: every record's `anim` counted once per record; records that are not
// tables or have no text `anim` are passed over. Every size starts at 0.
MonsterUsage monster_looks(const Value& monsters);

// `gdMonsters` as the monster module "data/monster_data" of `content_dir` defines it, read through the
// module reader alone (no native part runs). Raises Error when the module cannot be read or defines no
// monster table.
Value read_monster_table(const std::filesystem::path& content_dir);

// The look a sheet image belongs to: "g_" and the digits at the first place of `name` where "g_", one or
// more digits, "_", one digit, any one character and "png" follow each other (g_216_0.png: g_216).
// Nothing when the name has no such place.
std::optional<std::string_view> sheet_look(std::string_view name);

// The report, run from the animation folder `workdir` over the monster module of `content_dir`: the
// messages of the sheets in `workdir`/cloth that no monster uses or whose attributes cannot be read, a
// line of 42 "#", then one row per look (name, used, size) in byte order of the names.
void checkmonster(const std::filesystem::path& workdir, const std::filesystem::path& content_dir,
                  std::ostream& console = std::cout);

}  // namespace gamelayer::tools
