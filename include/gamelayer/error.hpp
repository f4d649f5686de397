// The one exception type of the layer, with the place in a module text where it arose.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gamelayer {

// A place in a module text: the file as named in messages ("data/item_data.tbl"), line and column
// counted from 1.
struct SourcePosition {
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// "file:line:column": the one form every message uses for a position.
std::string position_text(const SourcePosition& at);

// The message names where: a position in a module text, a module path or a call. With a position,
// what() is "file:line:column: message" and position() tells the place.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
    Error(SourcePosition at, const std::string& message)
        : std::runtime_error(position_text(at) + ": " + message), message_(message), position_(std::move(at)) {}

    // The message without the position.
    const std::string& message() const noexcept { return message_; }
    const std::optional<SourcePosition>& position() const noexcept { return position_; }

private:
    std::string message_;
    std::optional<SourcePosition> position_;
};

}  // namespace gamelayer
