// Reading fuzz input bytes as the pieces a target builds its values from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace gamelayer::fuzz {

struct Input {
    const std::uint8_t* p;
    std::size_t n;
    // The next byte, or 0 once the input is used up.
    std::uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    // Eight bytes as the bits of a double (any pattern: NaN, infinities, denormals).
    double number() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // A text of up to 9 arbitrary bytes.
    std::string text() {
        std::string s;
        for (int i = byte() % 10; i > 0; --i) s += static_cast<char>(byte());
        return s;
    }
};

}  // namespace gamelayer::fuzz
