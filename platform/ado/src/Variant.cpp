/*
 * Converts Variant values between numbers, text, booleans and dates, and writes and parses their
 * text forms. A date is a double that counts days from 30/12/1899, with the time of day as its
 * fraction; DaysFromCivil and CivilFromDays map day counts to calendar dates, anchored by kEpoch.
 * Text follows Spanish conventions: a decimal comma, a thousands dot, dd/mm/yyyy dates and
 * Verdadero/Falso. Storage uses yyyy-mm-dd hh:mm:ss. Failed conversions raise Overflow,
 * TypeMismatch or InvalidUseOfNull.
 */
#include "ado/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Raise.h"

namespace ado {

using detail::Raise;

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of the year; for example,
    // 1970-01-01 gives 0.
    y -= m <= 2;
    // The era is the floor of y / 400, including for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of the year is counted from March 1: March gives 0, and January gives (153 * 10 + 2)
    // / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 shifts the count so that 1970-01-01 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil: z = 0 gives 1970, 1, 1.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March; the year moves up one for January and February.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Serial 0 is this date, so serial = days since 1970 - kEpoch; DateSerial(1900, 1, 1) gives 2.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

// The date type holds 01/01/100 (-657434) to 31/12/9999 (2958465) with its time;
// false for infinities and NaN too.
bool InDateRange(double serial) {
    // The bounds are exclusive and one day wide, so a time on the first or last day fits; every
    // comparison with NaN is false.
    return serial > -657435.0 && serial < 2958466.0;
}

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Reads up to maxDigits digits; false when none.
bool ReadInt(std::string_view s, size_t& pos, int maxDigits, int& out) {
    int n = 0, v = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    out = v;
    return n > 0;
}

bool ValidDate(int y, int m, int d) {
    // The years 100 to 9999 match the range that InDateRange accepts.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = kDays[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) dim = 29;
    return d <= dim;
}

// Optional " hh:mm[:ss]" at pos; true when the rest of the text is a valid time or empty.
bool ReadTime(std::string_view s, size_t pos, double& time) {
    time = 0;
    if (pos == s.size()) return true;
    // A ' ' or 'T' separates the date from the time; hours and minutes take one or two digits, and
    // the seconds are optional, so "10:5" means 10:05:00.
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    int h = 0, mi = 0, se = 0;
    if (!ReadInt(s, pos, 2, h) || pos >= s.size() || s[pos] != ':') return false;
    ++pos;
    if (!ReadInt(s, pos, 2, mi)) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadInt(s, pos, 2, se)) return false;
    }
    if (pos != s.size() || h > 23 || mi > 59 || se > 59) return false;
    time = TimeSerial(h, mi, se);
    return true;
}

double Combine(double datePart, double time) {
    // For a negative serial the time counts away from zero: 29/12/1899 06:00 is -1 - 0.25 = -1.25,
    // as SplitDate reads it.
    return datePart < 0 ? datePart - time : datePart + time;
}

std::int32_t ToInt32(double d) {
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4; NaN fails the range test and
    // raises Overflow.
    const double r = std::nearbyint(d);  // half to even, as CLng
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(err::Overflow);
    return static_cast<std::int32_t>(r);
}

double TextToNumber(const std::string& s) {
    double v = 0;
    if (ParseSpanishNumber(s, v)) return v;
    const std::string_view t = Trim(s);
    // Boolean words give -1 for true and 0 for false.
    if (EqualsNoCase(t, "Verdadero") || EqualsNoCase(t, "True")) return -1;
    if (EqualsNoCase(t, "Falso") || EqualsNoCase(t, "False")) return 0;
    Raise(err::TypeMismatch);
}

}  // namespace

Variant::Variant(long v) {
    // long may be 64-bit, so the value is checked against the 32-bit range before it is stored.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        Raise(err::Overflow);
    v_ = static_cast<std::int32_t>(v);
}

Variant::Variant(long long v) : Variant(static_cast<long>(v)) {}

VarType Variant::Type() const noexcept {
    // Maps each alternative index of v_ to its VarType; the default case covers the bool
    // alternative.
    switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Text;
    case 3: return VarType::Byte;
    case 4: return VarType::Short;
    case 5: return VarType::Long;
    case 6: return VarType::Double;
    case 7: return VarType::Date;
    default: return VarType::Boolean;
    }
}

std::string Variant::AsText() const {
    return ToText(*this);
}

double Variant::AsDouble() const {
    // Empty reads as 0, Null raises, text is parsed as a number, a Date gives its serial, and True
    // gives -1.
    switch (v_.index()) {
    case 0: return 0;
    case 1: Raise(err::InvalidUseOfNull);
    case 2: return TextToNumber(std::get<2>(v_));
    case 3: return std::get<3>(v_);
    case 4: return std::get<4>(v_);
    case 5: return std::get<5>(v_);
    case 6: return std::get<6>(v_);
    case 7: return std::get<7>(v_).serial;
    default: return std::get<8>(v_) ? -1 : 0;
    }
}

std::int32_t Variant::AsLong() const {
    switch (v_.index()) {
    case 3: return std::get<3>(v_);
    case 4: return std::get<4>(v_);
    case 5: return std::get<5>(v_);
    // Values that are not integers go through AsDouble and are rounded half to even, so "2,5"
    // gives 2.
    default: return ToInt32(AsDouble());
    }
}

std::int16_t Variant::AsShort() const {
    const std::int32_t v = AsLong();
    if (v < -32768 || v > 32767) Raise(err::Overflow);
    return static_cast<std::int16_t>(v);
}

std::uint8_t Variant::AsByte() const {
    // True is special-cased to 255, because AsLong would give -1, which is out of range for a
    // byte.
    if (const bool* b = std::get_if<bool>(&v_)) return *b ? 255 : 0;
    const std::int32_t v = AsLong();
    if (v < 0 || v > 255) Raise(err::Overflow);
    return static_cast<std::uint8_t>(v);
}

double Variant::AsDate() const {
    if (const std::string* s = std::get_if<std::string>(&v_)) {
        double d = 0;
        // Text tries dd/mm/yyyy first and then the storage form; ValidDate keeps its year inside
        // the range.
        if (ParseSpanishDate(*s, d) || ParseStorageDate(*s, d)) return d;
        Raise(err::TypeMismatch);
    }
    const double d = AsDouble();
    if (!InDateRange(d)) Raise(err::Overflow);
    return d;
}

bool Variant::AsBool() const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    // Any nonzero number is true; Null raises through AsDouble.
    return AsDouble() != 0;
}

std::string DoubleToText(double v) {
    // The v == 0 test also catches -0.
    if (v == 0) return "0";
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    char buf[64];
    // Uses 15 significant digits, then a decimal comma and a capital E: 1234.5 gives "1234,5", and
    // 1e20 gives "1E+20".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string out(buf, res.ptr);
    for (char& c : out) {
        if (c == '.') c = ',';
        else if (c == 'e') c = 'E';
    }
    return out;
}

namespace {

// Characters of UTF-8 text: a byte that is not a continuation byte starts one.
bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

// "001234,567" becomes "1.234,56". The decimals are cut to two characters, not rounded.
std::string DisplayAmount(std::string_view amount) {
    std::string s(amount);
    if (s.empty()) return s;
    while (s.size() > 1 && s[0] == '0' && s[1] != ',') s.erase(0, 1);
    // ",5" becomes "0,5".
    if (s[0] == ',') s.insert(0, 1, '0');

    const size_t comma = s.find(',');
    const std::string_view whole = std::string_view(s).substr(0, comma);
    std::string decimals;  // the comma and two characters at most
    if (comma != std::string::npos) {
        size_t end = comma + 1;
        for (int n = 0; n < 2 && end < s.size(); ++n)
            for (++end; end < s.size() && !StartsCharacter(s[end]);) ++end;
        decimals = s.substr(comma, end - comma);
    }

    // a "." before every group of three characters counted from the right
    size_t characters = 0;
    // The grouping counts characters rather than bytes, and a leading '-' counts as one.
    for (char c : whole) characters += StartsCharacter(c);
    std::string out;
    size_t left = characters;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (StartsCharacter(whole[i])) {
            if (left != characters && left % 3 == 0) out += '.';
            --left;
        }
        out += whole[i];
    }
    out += decimals;

    auto endsWith = [&out](std::string_view tail) {
        return out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0;
    };
    // ",", ",00" and ",0" are dropped, in this order; ",50" and ",05" stay.
    if (endsWith(",")) out.pop_back();
    if (endsWith(",00")) out.resize(out.size() - 3);
    if (endsWith(",0")) out.resize(out.size() - 2);
    // "-123" counts four characters, so a dot lands after the sign ("-.123"); this removes it.
    if (out.compare(0, 2, "-.") == 0) out.erase(1, 1);
    return out;
}

std::string ToText(const Variant& v) {
    // Empty and Null give empty text, and booleans give Verdadero or Falso. Dates use dd/mm/yyyy,
    // with the time only when it is not midnight, and raise Overflow outside the range.
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Text: return *v.TextPtr();
    case VarType::Byte:
    case VarType::Short:
    case VarType::Long: return std::to_string(v.AsLong());
    case VarType::Double: return DoubleToText(v.AsDouble());
    case VarType::Boolean: return v.AsBool() ? "Verdadero" : "Falso";
    case VarType::Date: {
        const DateParts p = SplitDate(v.AsDouble());
        char buf[40];
        if (p.hour == 0 && p.minute == 0 && p.second == 0)
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
        else
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute,
                          p.second);
        return buf;
    }
    }
    return {};
}

double DateSerial(int year, int month, int day) {
    long long y = year, m = month - 1;
    // Out-of-range months carry into the year: month 13 of 2023 is January 2024, and month 0 is
    // December of the year before.
    y += m >= 0 ? m / 12 : -((11 - m) / 12);
    m = ((m % 12) + 12) % 12;
    // day is added as an offset from the 1st, so day 0 is the last day of the month before.
    return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) - kEpoch + day - 1);
}

double TimeSerial(int hour, int minute, int second) {
    // 12:00:00 gives 0.5.
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateParts SplitDate(double serial) {
    if (!InDateRange(serial)) Raise(err::Overflow);
    long long day = static_cast<long long>(std::trunc(serial));
    double frac = std::fabs(serial - static_cast<double>(day));
    // Rounds to the nearest second; when that reaches 86400 the day carries away from zero,
    // matching Combine.
    long long secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        day += serial < 0 ? -1 : 1;
    }
    DateParts p;
    CivilFromDays(day + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

std::string DateToStorage(double serial) {
    const DateParts p = SplitDate(serial);
    char buf[40];
    // The fixed widths make the text sort in date order for years 100 to 9999.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

bool ParseStorageDate(std::string_view text, double& serial) {
    const std::string_view s = Trim(text);
    size_t pos = 0;
    int y = 0, m = 0, d = 0;
    // The year must have exactly four digits; the month and day may have one or two.
    if (!ReadInt(s, pos, 4, y) || pos != 4 || pos >= s.size() || s[pos++] != '-') return false;
    if (!ReadInt(s, pos, 2, m) || pos >= s.size() || s[pos++] != '-') return false;
    if (!ReadInt(s, pos, 2, d) || !ValidDate(y, m, d)) return false;
    double time = 0;
    if (!ReadTime(s, pos, time)) return false;
    serial = Combine(DateSerial(y, m, d), time);
    return true;
}

bool ParseSpanishDate(std::string_view text, double& serial) {
    const std::string_view s = Trim(text);
    size_t pos = 0;
    int y = 0, m = 0, d = 0;
    if (!ReadInt(s, pos, 2, d) || pos >= s.size() || (s[pos] != '/' && s[pos] != '-')) return false;
    const char separator = s[pos++];
    if (!ReadInt(s, pos, 2, m) || pos >= s.size() || s[pos++] != separator) return false;
    const size_t yearStart = pos;
    if (!ReadInt(s, pos, 4, y)) return false;
    // A two-digit year from 00 to 29 becomes 20xx, and from 30 to 99 becomes 19xx; a three-digit
    // year is rejected. "5-3-24 10:00" gives 05/03/2024 10:00.
    if (pos - yearStart == 2) y += y < 30 ? 2000 : 1900;  // two-digit years as VB's window
    else if (pos - yearStart != 4) return false;
    if (!ValidDate(y, m, d)) return false;
    double time = 0;
    if (!ReadTime(s, pos, time)) return false;
    serial = Combine(DateSerial(y, m, d), time);
    return true;
}

bool ParseSpanishNumber(std::string_view text, double& value) {
    const std::string_view s = Trim(text);
    std::string norm;
    size_t i = 0;
    // Dots before the comma are dropped and the comma becomes '.', so "1.234,5" gives 1234.5. A
    // second comma, or a dot after the comma, ends the loop and the text is rejected.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    bool digits = false, comma = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            norm += c;
            digits = true;
        } else if (c == '.' && !comma) {
            // thousands separator
        } else if (c == ',' && !comma) {
            comma = true;
            norm += '.';
        } else {
            break;
        }
    }
    // A sign or comma without digits is rejected; ",5" gives 0.5.
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        norm += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
        bool expDigits = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm += s[i++];
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    if (i != s.size()) return false;
    const char* first = norm.data();
    // std::from_chars does not accept a leading '+'.
    if (*first == '+') ++first;
    double v = 0;
    auto res = std::from_chars(first, norm.data() + norm.size(), v);
    // An out-of-range value such as "1E400" sets ec, so the text is rejected.
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
    value = v;
    return true;
}

}  // namespace ado
