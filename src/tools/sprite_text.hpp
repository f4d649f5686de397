// Scanners of the tools' modules over sprite and map texts: the frame index of a sprite description
// (module `engine`) and the numbered points of a map's physical layer (module `utils`).
#pragma once

#include <iostream>
#include <ostream>
#include <string>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// The frame index of a sprite description text: every FRAME, whitespace and a quoted name, in order of
// appearance, name -> position counted from 0 (a name found again takes its later position). Nothing when
// the file cannot be opened or read.
Value getFrametable(const std::string& file, std::ostream& console = std::cout);

// The marker tiles "00010000" to "00090000" of a map's physical layer: (points, width, height), where
// points maps 1..9 to {x = column, y = row}, both from 0, in the order the tiles stand in the file. No
// values when the file cannot be read or lacks its map size or tile section.
Values load_points_from_physical(const std::string& file, std::ostream& console = std::cout);

}  // namespace gamelayer::tools
