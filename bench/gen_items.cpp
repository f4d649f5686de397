// Writes the synthetic item module text: gen_items FILE [ROWS] [unique] (default 100000 rows; with
// "unique", every row has a description and a name of its own).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "item_rows.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_items FILE [ROWS] [unique]\n");
        return 2;
    }
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
    const bool unique = argc > 3 && std::string(argv[3]) == "unique";
    const std::string text = gamelayer::bench::item_rows_text(rows, unique);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
}
