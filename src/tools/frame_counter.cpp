// The frame counter: folder walk, sheet descriptions, and the replacement of the frame-count module.
#include "tools/frame_counter.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "tools/messages.hpp"
#include "tools/table_writer.hpp"
#include "tools/text_files.hpp"

namespace gamelayer::tools {

namespace {

// Turns the sheet descriptions of several folders into one table of frame counts and puts it into
// the module file in place of the old table. checkanimframe drives it: get_dir_file finds the
// descriptions, checkplistframe stores their counts in the shared table, and frame_module_text
// uses TextScanner to cut the old statement out of the module text. The file is replaced last, so
// an Error raised while counting or scanning comes before anything is written.
constexpr std::string_view kSuffix = ".plist";
constexpr std::string_view kTableName = "animframes";

bool ends_with_suffix(std::string_view name) {
    // The length is tested first because the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return name.size() >= kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix;
}

bool is_element(const pugi::xml_node& node, std::string_view tag) {
    return node.type() == pugi::node_element && tag == node.name();
}

// A scanner over module text that steps over comments, quoted strings and long brackets, so that braces
// inside them are not counted.
class TextScanner {
public:
    explicit TextScanner(std::string_view text) : s_(text) {}

    // Where the statement `name = { ... }` at depth 0 begins and ends (after its closing brace, the rest
    // of that line and its line break when only blanks or ";" stand there). Nothing when there is none.
    std::optional<std::pair<std::size_t, std::size_t>> find_table_statement(std::string_view name) {
        int depth = 0;
        std::size_t begin = 0;
        bool inside = false;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // Comments are tried first, since the brackets of "--[[" belong to the comment. After
            // a skip the loop tests for the end of the text again before reading on.
            if (skip_comment() || skip_string() || skip_long_bracket()) continue;
            if (c == '{') {
                ++depth;
                ++i_;
            } else if (c == '}') {
                --depth;
                ++i_;
                if (inside && depth == 0) return std::make_pair(begin, end_of_line());
            } else if (!inside && depth == 0 && name_start(c) && (i_ == 0 || !name_char(s_[i_ - 1]))) {
                // A field of another table (t.animframes) is not the statement.
                const bool field = i_ > 0 && (s_[i_ - 1] == '.' || s_[i_ - 1] == ':');
                // The whole name is taken before comparing, so animframes2 does not match
                // animframes.
                const std::size_t start = i_;
                while (i_ < s_.size() && name_char(s_[i_])) ++i_;
                if (!field && s_.substr(start, i_ - start) == name && opens_table()) {
                    // opens_table has left i_ on the brace, so the next turn counts it and the
                    // statement ends when depth is back at 0.
                    begin = start;
                    inside = true;
                }
            } else {
                ++i_;
            }
        }
        if (inside) throw Error("the " + std::string(name) + " table of the old module file has no end");
        return std::nullopt;
    }

private:
    static bool name_start(char c) { return (is_alnum(c) && !is_digit(c)) || c == '_'; }
    static bool name_char(char c) { return is_alnum(c) || c == '_'; }

    // After a name: blanks, "=" (not "=="), blanks and "{"; moves to the "{" when they follow.
    bool opens_table() {
        // Looks ahead with j and moves i_ only on success; otherwise the scan goes on directly
        // behind the name.
        std::size_t j = i_;
        while (j < s_.size() && is_space(s_[j])) ++j;
        if (j >= s_.size() || s_[j] != '=' || (j + 1 < s_.size() && s_[j + 1] == '=')) return false;
        ++j;
        while (j < s_.size() && is_space(s_[j])) ++j;
        if (j >= s_.size() || s_[j] != '{') return false;
        i_ = j;
        return true;
    }

    std::size_t end_of_line() const {
        // A comma is passed over like ";". In "} -- note" j stops at the dash and i_ is returned,
        // which keeps the note in the text.
        std::size_t j = i_;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t' || s_[j] == ';' || s_[j] == ',')) ++j;
        if (j < s_.size() && s_[j] == '\r') ++j;
        if (j < s_.size() && s_[j] == '\n') return j + 1;
        return j == s_.size() ? j : i_;
    }

    // The level of a long bracket "[" "="* "[" at i (its count of "="), or -1.
    int long_bracket_level(std::size_t i) const {
        if (i >= s_.size() || s_[i] != '[') return -1;
        // For "[==[" at 0, j stops at 3 and the level is 3 - 0 - 1 = 2; "[=x" gives -1.
        std::size_t j = i + 1;
        while (j < s_.size() && s_[j] == '=') ++j;
        return j < s_.size() && s_[j] == '[' ? static_cast<int>(j - i - 1) : -1;
    }

    void skip_to_close(int level) {
        const std::string close = "]" + std::string(static_cast<std::size_t>(level), '=') + "]";
        // A bracket of another level does not close this one; with no match the rest of the text
        // is skipped.
        const std::size_t at = s_.find(close, i_);
        i_ = at == std::string_view::npos ? s_.size() : at + close.size();
    }

    bool skip_long_bracket() {
        const int level = long_bracket_level(i_);
        if (level < 0) return false;
        i_ += static_cast<std::size_t>(level) + 2;
        skip_to_close(level);
        return true;
    }

    bool skip_comment() {
        if (s_.compare(i_, 2, "--") != 0) return false;
        i_ += 2;
        // The level decides between a block comment, which may span lines, and a line comment,
        // which stops at the line break without taking it.
        const int level = long_bracket_level(i_);
        if (level >= 0) {
            i_ += static_cast<std::size_t>(level) + 2;
            skip_to_close(level);
        } else {
            while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        }
        return true;
    }

    bool skip_string() {
        const char quote = s_[i_];
        if (quote != '"' && quote != '\'') return false;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. That step can pass the end of the text, which std::min below corrects; an
        // unclosed string ends at its line break.
        ++i_;
        while (i_ < s_.size() && s_[i_] != quote && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        i_ = std::min(i_ + 1, s_.size());
        return true;
    }

    // Only a view: the text must outlive the scanner.
    std::string_view s_;
    std::size_t i_ = 0;
};

// The old module file, or nothing when there is none yet.
std::string read_old_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    // A file that exists but cannot be opened must not pass for an empty one, or its other
    // statements would be lost in the replacement.
    if (!in) throw Error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the text to a new file beside `file`, then renames it over `file`: a run that fails part way
// leaves the old file as it was.
void replace_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path fresh = file;
    // The process number keeps two runs at once from writing the same new file; staying in the
    // same folder keeps the rename within one file system.
    fresh += ".new" + std::to_string(getpid());
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a full disk shows in the stream's state before the
        // rename.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(fresh, ec);
            throw Error("cannot write " + fresh.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
        // A second error code keeps the rename's own message for the Error below.
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        throw Error("cannot replace " + file.string() + ": " + ec.message());
    }
}

}  // namespace

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error part way ends the loop, and the names read so far are kept.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void get_dir_file(const std::filesystem::path& workdir, const DirFileCallback& callback, std::ostream& console) {
    for (std::string_view folder : dir_table) {
        for (const std::string& name : folder_entries(workdir / folder))
            if (ends_with_suffix(name)) callback(folder, name);
        message(console, {">" + std::string(folder)});
    }
}

std::optional<std::size_t> cnt(const pugi::xml_node& element, std::string_view tag) {
    // A null node is no element either, which is how a missing second child yields nothing in
    // checkplistframe.
    if (element.type() != pugi::node_element) return std::nullopt;
    std::size_t n = 0;
    for (const pugi::xml_node& child : element.children())
        if (is_element(child, tag)) ++n;
    return n;
}

void checkplistframe(Table& animframes, const std::filesystem::path& workdir, std::string_view folder,
                     std::string_view name) {
    const std::string shown = std::string(folder) + "/" + std::string(name);
    pugi::xml_document doc;
    // Default parsing: no document type is read or fetched, comments and processing instructions are
    // not kept, and text of blanks only between elements is dropped.
    const pugi::xml_parse_result loaded = doc.load_file((workdir / shown).c_str());
    if (!loaded) throw Error("cannot read the sheet description " + shown + ": " + loaded.description());
    const pugi::xml_node top = doc.find_node([](const pugi::xml_node& n) { return is_element(n, "dict"); });
    if (!top) throw Error("the sheet description " + shown + " holds no dict element");
    pugi::xml_node frames;
    int index = 0;
    for (const pugi::xml_node& child : top.children()) {
        if (child.type() != pugi::node_element) continue;
        // Text nodes do not advance the index. If the second element holds key, dict, key, dict,
        // the count is 2; keys nested deeper are not counted.
        if (++index == 2) {
            frames = child;
            break;
        }
    }
    const std::optional<std::size_t> count = cnt(frames, "key");
    if (!count) return;
    // The name must end in the suffix, as get_dir_file ensures, or the subtraction could wrap.
    // "hero.plist" is stored as "hero".
    animframes.set(Value(name.substr(0, name.size() - kSuffix.size())), Value(static_cast<double>(*count)));
}

std::string frame_module_text(const TableRef& animframes, std::string_view old_text) {
    std::ostringstream written;
    written << kTableName << " = ";
    output_table(Value(animframes), written);
    TextScanner scanner(old_text);
    const auto statement = scanner.find_table_statement(kTableName);
    // Without an old statement the new table goes in front of the unchanged old text.
    if (!statement) return written.str() + std::string(old_text);
    // With the old text "a = 1\nanimframes = {x=1}\nb = 2\n" the statement spans 6 to 25, so "a =
    // 1\n" and "b = 2\n" are kept around the new table.
    return std::string(old_text.substr(0, statement->first)) + written.str() +
           std::string(old_text.substr(statement->second));
}

std::filesystem::path frame_module_file(const std::filesystem::path& workdir) {
    return workdir / ".." / "animframes_data.tbl";
}

void checkanimframe(const std::filesystem::path& workdir, std::ostream& console) {
    TableRef animframes = Table::make();
    get_dir_file(workdir, [&](std::string_view folder, std::string_view name) {
        checkplistframe(*animframes, workdir, folder, name);
    }, console);
    const std::filesystem::path file = frame_module_file(workdir);
    replace_file(file, frame_module_text(animframes, read_old_file(file)));
}

}  // namespace gamelayer::tools
