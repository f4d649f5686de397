// The CSV reader of the tools' module `engine`: a logical line split into fields, a file read in batches.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// Splits one logical line into a new row of `batch` under `row` (replacing any row there). A comma inside
// double quotes does not end a field; a field that begins and ends with a double quote loses those two
// (a doubled quote inside stays doubled); an empty field is the number 0; every other field is its text.
void handle_line(Table& batch, std::string_view line, double row);

using BatchCallback = std::function<void(const TableRef& batch)>;

// Reads `file` and hands its logical lines from `first_line` on (lines count from 1) to `callback` in
// batches of at most `batch_size` rows, each batch numbered from row 1, and once more at the end of the
// file. Physical lines are joined, with nothing between them, while the count of double quotes is odd;
// a line's carriage return and the file's byte-order mark are dropped. Messages go to `console`.
void handle_file(const std::string& file, std::int64_t first_line, std::int64_t batch_size,
                 const BatchCallback& callback, std::ostream& console = std::cout);

}  // namespace gamelayer::tools
