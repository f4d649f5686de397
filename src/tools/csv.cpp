// The CSV reader: line splitting and batched file reading.
#include "tools/csv.hpp"

#include <algorithm>
#include <fstream>

#include "tools/messages.hpp"

namespace gamelayer::tools {

namespace {

// An empty field becomes the number 0, but a quoted empty one ("") becomes an empty text, because
// the emptiness test comes before the outer quotes are cut.
void store_field(Table& row, double n, std::string_view field) {
    if (field.empty()) {
        row.set(Value(n), Value(0));
        return;
    }
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    row.set(Value(n), Value(field));
}

}  // namespace

// Columns are numbered from 1: a,,"b,c" gives 1 = a, 2 = 0, 3 = b,c. An empty line still makes a
// row, with 0 in column 1.
void handle_line(Table& batch, std::string_view line, double row_number) {
    TableRef row = Table::make();
    batch.set(Value(row_number), Value(row));
    double n = 1;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // A doubled quote flips this twice, so commas after it are still judged correctly.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            store_field(*row, n, line.substr(start, i - start));
            n += 1;
            start = i + 1;
        }
    }
    // No comma ends the last field, so it is stored here.
    store_field(*row, n, line.substr(start));
}

// Rows are numbered from 1 within each batch. With first_line 2 and batch_size 3, records 2 to 4
// are rows 1 to 3, and record 5 delivers them and starts the next batch as row 1. The last batch
// is delivered after the loop, even when it is empty.
void handle_file(const std::string& file, std::int64_t first_line, std::int64_t batch_size,
                 const BatchCallback& callback, std::ostream& console) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        message(console, {"Failed to open file:", file});
        return;
    }
    if (!callback) {
        message(console, {"Failed to handle file:", file, " invalid call back function"});
        return;
    }
    message(console, {"Handling file :", file, number_text(static_cast<double>(first_line)),
                      number_text(static_cast<double>(batch_size))});
    std::int64_t s = first_line;
    std::int64_t batch_end = s + batch_size;
    std::int64_t count = 0;
    TableRef batch = Table::make();
    std::string held;
    std::size_t quotes = 0;  // the double quotes of the held text
    std::string line;
    bool first_physical = true;
    while (std::getline(in, line)) {
        // A UTF-8 byte order mark would otherwise become part of the first field.
        if (first_physical && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        first_physical = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        held += line;
        quotes += static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
        if (quotes % 2 != 0) continue;  // a quoted field runs on
        // Counts whole records, so a quoted field spanning several lines advances it once.
        ++count;
        if (count == batch_end) {
            callback(batch);
            batch = Table::make();
            s += batch_size;
            batch_end += batch_size;
            handle_line(*batch, held, static_cast<double>(count - s + 1));
        } else if (count >= s) {
            handle_line(*batch, held, static_cast<double>(count - s + 1));
        }
        held.clear();
        quotes = 0;
    }
    // Text still held back here ends inside a quoted field: that unfinished line is dropped.
    callback(batch);
}

}  // namespace gamelayer::tools
