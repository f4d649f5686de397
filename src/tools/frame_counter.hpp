// The frame counter: counts the images of every sprite sheet below the animation folder and writes the
// frame-count module "data-a/animframes_data" beside that folder.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// The folders the frame counter walks, in this order; a sheet found in several keeps the last count.
inline constexpr std::array<std::string_view, 4> dir_table = {"./cloth/", "./weapon/", "./effect/", "./pet/"};

// The names of the entries of `folder`, in byte order; a folder that cannot be listed has none.
std::vector<std::string> folder_entries(const std::filesystem::path& folder);

using DirFileCallback = std::function<void(std::string_view folder, std::string_view name)>;

// For each folder of dir_table below `workdir`, in order: calls `callback` with (folder, name) for every
// entry whose name ends in ".plist" (case counts), in byte order of the names, then prints ">" and the
// folder. A missing folder has no entries.
void get_dir_file(const std::filesystem::path& workdir, const DirFileCallback& callback,
                  std::ostream& console = std::cout);

// The number of direct child elements of `element` with the tag `tag`; nothing when `element` is not an
// element.
std::optional<std::size_t> cnt(const pugi::xml_node& element, std::string_view tag);

// Reads the sheet description folder + "/" + name below `workdir` and stores the number of frames (the "key"
// children of the second child element of the first "dict") in `animframes` under the name less ".plist".
// A description whose top dictionary has no second child stores nothing. Raises Error when the file
// cannot be read as XML or holds no "dict".
void checkplistframe(Table& animframes, const std::filesystem::path& workdir, std::string_view folder,
                     std::string_view name);

// The text of the frame-count module: "animframes = " and the table, in place of the `animframes`
// statement of `old_text`; every other statement of the old text (the hand-kept AsyncFileRedirection)
// stays as it stands. Raises Error when the old statement has no end.
std::string frame_module_text(const TableRef& animframes, std::string_view old_text);

// The frame counter run from the animation folder `workdir`: counts every sheet, then replaces
// `workdir`/../animframes_data.tbl (written to a new file first, then renamed over the old one).
// Raises Error, leaving the old module file as it was, when a description cannot be read.
void checkanimframe(const std::filesystem::path& workdir, std::ostream& console = std::cout);

// The module file the frame counter writes for the animation folder `workdir`.
std::filesystem::path frame_module_file(const std::filesystem::path& workdir);

}  // namespace gamelayer::tools
