// Synthetic content: a module text of item rows shaped like the shipped gdItems rows.
#pragma once

#include <cstdio>
#include <string>

namespace gamelayer::bench {

// About 345 bytes a row: 100,000 rows make a text of about 34 MB. The texts of a row repeat every
// few rows (names, descriptions) or every 70,000 (icons); with `unique_texts` every row's
// description and name are its own (the description keeps its escapes).
inline std::string item_rows_text(int rows, bool unique_texts = false) {
    static const char* const names[] = {"Ki\xe1\xbb\x83m s\xe1\xba\xaft", "\xc3\x81o gi\xc3\xa1p v\xe1\xba\xa3i",
                                        "Nh\xe1\xba\xabn b\xe1\xba\xa1\x63", "H\xe1\xbb\x93n th\xe1\xba\xa1\x63h sinh m\xe1\xbb\x87nh"};
    static const char* const keynames[] = {"\xe9\x93\x81\xe5\x89\x91", "\xe5\xb8\x83\xe7\x94\xb2", "\xe9\x93\xb6\xe6\x88\x92",
                                           "\xe7\x94\x9f\xe5\x91\xbd\xe9\xad\x82\xe7\x9f\xb3"};
    std::string out;
    out.reserve(static_cast<std::size_t>(rows) * 350 + 64);
    out += "gdItems = init_table_safely(gdItems)\n";
    char buf[1024], desc[128], name[96];
    for (int i = 0; i < rows; ++i) {
        const int id = 100000 + i;
        const int k = i % 4;
        // The row's own texts end in its id.
        const int d = std::snprintf(desc, sizeof desc, "[gT\xc4\x83ng %d.%02d%%]\\n[yC\xe1\xba\xa5p %d]", i % 10, i % 100, 1 + i % 9);
        const int m = std::snprintf(name, sizeof name, "%s +%d", names[k], i % 15);
        if (unique_texts) {
            std::snprintf(desc + d, sizeof desc - static_cast<std::size_t>(d), "\\n#%d", id);
            std::snprintf(name + m, sizeof name - static_cast<std::size_t>(m), " (%d)", id);
        }
        const int n = std::snprintf(
            buf, sizeof buf,
            "gdItems[%d] = {anim = \"w_%03d\", bind_type = 1, cate = %d, class = %d, desc = \"%s\", "
            "gender = %d, icon = \"i_%05d.png\", id = %d, keyname = \"%s%d\", level = %d, max_stack = %d, name = \"%s\", "
            "price = %d, rebornlvl = %d, req_level = %d, shopprice = %d, suite_id = %d, type = %d, weight = 1, "
            "attr = {data = %d, type = %d}}\n",
            id, i % 1000, 1 + k % 3, k % 4, desc, i % 3, 20000 + i % 70000, id, keynames[k], i % 10, 1 + i % 9,
            k == 3 ? 100 : 1, name, 1000 + i % 9000, i % 5, 1 + i % 80, 3 + i % 50, i % 98, 1 + i % 5,
            10 * (1 + i % 9), 1 + i % 31);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace gamelayer::bench
