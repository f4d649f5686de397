// The monster sprite-usage report over the monster table and the sheet images of the cloth folder.
#include "tools/monster_report.hpp"

#include <sys/stat.h>

#include "gamelayer/error.hpp"
#include "gamelayer/runtime.hpp"
#include "tools/frame_counter.hpp"
#include "tools/messages.hpp"
#include "tools/text_files.hpp"

namespace gamelayer::tools {

namespace {

// Joins two sources by look name: the monster table says how many records use a look, and the file
// names in the sheet folder say which look an image belongs to. checkmonster first fills a
// MonsterUsage map through read_monster_table and monster_looks, then adds file sizes to its
// entries by way of sheet_look. Images without an entry are reported at once, and the rows are
// printed after the folder walk, when the sizes are complete.
constexpr std::string_view kMonsterModule = "data/monster_data";
constexpr std::string_view kMonsterTable = "gdMonsters";
constexpr std::string_view kSheetFolder = "cloth";

// Whether a look's sheet image starts at `at`: "g_", digits, "_", a digit, any character, "png". Returns
// the end of the look's name ("g_" and the digits) when it does.
std::optional<std::size_t> sheet_at(std::string_view name, std::size_t at) {
    if (name.compare(at, 2, "g_") != 0) return std::nullopt;
    std::size_t end = at + 2;
    while (end < name.size() && is_digit(name[end])) ++end;
    // No shorter run of digits can be followed by "_", so the longest run decides.
    if (end == at + 2 || end + 6 > name.size()) return std::nullopt;
    // In "g_216_0.png" end is 5 and 5 + 6 = 11 just fits: "_" at 5, "0" at 6, any character at 7,
    // "png" at 8. "g_216_10.png" fails, since ".pn" stands at 8. Text after "png" does not matter.
    if (name[end] != '_' || !is_digit(name[end + 1]) || name.substr(end + 3, 3) != "png") return std::nullopt;
    return end;
}

}  // namespace

MonsterUsage monster_looks(const Value& monsters) {
    MonsterUsage usage;
    if (!monsters.is_table()) return usage;
    monsters.table()->for_each([&usage](const Value&, const Value& record) {
        if (!record.is_table()) return;
        const Value anim = record.table()->get("anim");
        // The first record with a look creates its entry at zero, so the increment gives 1.
        if (anim.is_text()) usage[std::string(anim.text())].used += 1;
    });
    return usage;
}

Value read_monster_table(const std::filesystem::path& content_dir) {
    RuntimeOptions options;
    options.content_dir = content_dir;
    Runtime rt(options);
    rt.load(kMonsterModule);
    const Value monsters = rt.global(kMonsterTable);
    if (!monsters.is_table())
        throw Error("the monster module " + rt.module_file(kMonsterModule).string() + " defines no " +
                    std::string(kMonsterTable) + " table");
    return monsters;
}

std::optional<std::string_view> sheet_look(std::string_view name) {
    // A failed place is not the end: in "bg_x_g_12_3.png" the "g_" at 1 is followed by "x", and
    // the search goes on to 5 and gives "g_12". The result points into `name`, which must outlive
    // it.
    for (std::size_t at = name.find("g_"); at != std::string_view::npos; at = name.find("g_", at + 1))
        if (const std::optional<std::size_t> end = sheet_at(name, at)) return name.substr(at, *end - at);
    return std::nullopt;
}

void checkmonster(const std::filesystem::path& workdir, const std::filesystem::path& content_dir,
                  std::ostream& console) {
    MonsterUsage usage = monster_looks(read_monster_table(content_dir));
    const std::filesystem::path folder = workdir / kSheetFolder;
    const std::string shown = "./" + std::string(kSheetFolder) + "/";
    for (const std::string& name : folder_entries(folder)) {
        const std::optional<std::string_view> look = sheet_look(name);
        if (!look) continue;
        const auto found = usage.find(*look);
        if (found == usage.end()) {
            message(console, {"file not used in monster: ", name, *look});
            continue;
        }
        // Sizes add up over the sheets of a look. A sheet that cannot be examined adds nothing,
        // but its look keeps its row.
        struct stat attributes {};
        if (::stat((folder / name).c_str(), &attributes) == 0)
            found->second.size += static_cast<double>(attributes.st_size);
        else
            message(console, {shown + name, "no attrbutes"});
    }
    message(console, {std::string(42, '#')});
    // A look without any sheet in the folder is printed too, with size 0.
    for (const auto& [name, look] : usage)
        message(console, {name, number_text(look.used), number_text(look.size)});
}

}  // namespace gamelayer::tools
