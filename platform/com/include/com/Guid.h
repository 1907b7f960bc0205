#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

// A class or interface identity, written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses the braced form (braces optional, hex digits of either case).
    static constexpr std::optional<Guid> parse(std::string_view text);

    // Upper-case braced form.
    std::string toString() const;

    constexpr bool isNull() const { return *this == Guid{}; }
    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

namespace detail {
constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace detail

constexpr std::optional<Guid> Guid::parse(std::string_view t) {
    if (t.size() == 38) {
        if (t.front() != '{' || t.back() != '}') return std::nullopt;
        t = t.substr(1, 36);
    }
    if (t.size() != 36) return std::nullopt;
    // Dashes at exactly these places, hex digits everywhere else: the groups have
    // even lengths, so every pair lies within the text.
    auto isDash = [](std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; };
    std::uint8_t bytes[16]{};
    int n = 0;
    for (std::size_t i = 0; i < t.size();) {
        if (isDash(i)) {
            if (t[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        int hi = detail::hexValue(t[i]);
        int lo = detail::hexValue(t[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    Guid g;
    g.data1 =
        (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
    return g;
}

// Compile-time identity from its text; a malformed text does not compile.
consteval Guid makeGuid(std::string_view text) {
    auto g = Guid::parse(text);
    if (!g) throw "malformed identity";
    return *g;
}

}  // namespace com
