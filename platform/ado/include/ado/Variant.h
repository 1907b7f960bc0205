#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ado {

// Kinds of value, numbered as VB's VarType.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Short = 2,  // 16-bit integer
    Long = 3,   // 32-bit integer
    Double = 5,
    Date = 7,  // days since 30/12/1899, the fraction being the time of day
    Text = 8,  // UTF-8
    Boolean = 11,
    Byte = 17,
};

// A value as a VB Variant holds it. Conversions follow VB: Empty reads as 0, "" or
// False; Null refuses numeric conversion (InvalidUseOfNull); True is -1 as a number;
// text converts to a number with the Spanish conventions (decimal comma, "." between
// thousands). Failed conversions raise com::Error (TypeMismatch, Overflow).
class Variant {
public:
    Variant() noexcept = default;
    Variant(bool v) : v_(v) {}
    Variant(std::uint8_t v) : v_(v) {}
    Variant(std::int16_t v) : v_(v) {}
    Variant(int v) : v_(static_cast<std::int32_t>(v)) {}
    Variant(long v);       // Long; Overflow when outside 32 bits
    Variant(long long v);  // likewise
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v ? v : "")) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}

    static Variant Null() {
        Variant r;
        r.v_ = NullTag{};
        return r;
    }
    static Variant MakeDate(double serial) {
        Variant r;
        r.v_ = DateTag{serial};
        return r;
    }

    VarType Type() const noexcept;
    bool IsEmpty() const noexcept { return v_.index() == 0; }
    bool IsNull() const noexcept { return v_.index() == 1; }
    // Null or Empty.
    bool IsMissing() const noexcept { return v_.index() <= 1; }

    // Conversions (VB's CStr, CByte, CInt, CLng, CDbl, CDate, CBool). AsText is ToText:
    // Null and Empty give "".
    std::string AsText() const;
    std::uint8_t AsByte() const;
    std::int16_t AsShort() const;
    std::int32_t AsLong() const;
    double AsDouble() const;
    double AsDate() const;
    bool AsBool() const;

    // The stored text of a Text value (nullptr for any other kind).
    const std::string* TextPtr() const noexcept { return std::get_if<std::string>(&v_); }

    // Same kind and same value.
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct DateTag {
        double serial;
        bool operator==(const DateTag&) const = default;
    };
    std::variant<std::monostate, NullTag, std::string, std::uint8_t, std::int16_t, std::int32_t, double, DateTag, bool>
        v_;
};

// The one conversion of a value into text, as under Spanish regional settings and
// whatever the process locale: text as stored; integers plain; doubles with up to 15
// significant digits, decimal comma, no grouping; dates dd/mm/yyyy, followed by
// " hh:mm:ss" when the time is not midnight; Booleans "Verdadero" / "Falso";
// Null and Empty "".
std::string ToText(const Variant& v);

// Text of a double as ToText writes it.
std::string DoubleToText(double v);

// The display form of an amount typed with a decimal comma (input without "."):
// leading zeros dropped ("00,5" gives "0,5"), a "0" before a leading comma, "."
// between thousands groups of the integer part, the comma and at most two
// decimals (cut, not rounded), then a final ",", ",00" or ",0" dropped; "-." at
// the start becomes "-". Other characters pass through unexamined.
std::string DisplayAmount(std::string_view amount);

// Dates: day numbers counted from 30/12/1899 as VB does (a negative date keeps its
// time as a positive fraction).
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
double DateSerial(int year, int month, int day);  // month and day may overflow, as VB allows
double TimeSerial(int hour, int minute, int second);
// Rounded to the second; Overflow outside the date type's range (years 100 to 9999),
// as for DateToStorage and ToText of a date.
DateParts SplitDate(double serial);

// Storage form 'YYYY-MM-DD HH:MM:SS'.
std::string DateToStorage(double serial);
// Reads 'YYYY-MM-DD[ HH:MM[:SS]]' (also with a 'T'); false when the text is not one.
bool ParseStorageDate(std::string_view text, double& serial);
// Reads the Spanish form 'd/m/yyyy[ h:mm[:ss]]': day and month of one or two
// digits, "/" or "-" between them and the year, a year of four digits or of two
// (00 to 29 the 2000s, 30 to 99 the 1900s); false when the text is not one or the
// date does not exist.
bool ParseSpanishDate(std::string_view text, double& serial);
// Reads a number written with the Spanish conventions; false when it is not one.
bool ParseSpanishNumber(std::string_view text, double& value);

}  // namespace ado
