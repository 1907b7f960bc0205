#pragma once
// A record's columns described once, as a table of column name, member and
// rule, and the one reader, writer and clearer that work from such a table.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "QZ8005LIB/Types.h"
#include "ado/Recordset.h"
#include "ado/Variant.h"

namespace qz8005lib {

enum class Rule {
    Plain,         // the value as it is
    Date,          // a date stored as it is
    AbsentDate,    // a date; the absent date is stored as Null and Null reads as it
    NumberOrZero,  // a number; a value that is no number reads as 0
};

template <class R>
using Member =
    std::variant<std::string R::*, std::int32_t R::*, std::int16_t R::*, std::uint8_t R::*, double R::*, bool R::*>;

template <class R>
struct Column {
    const char* name;
    Member<R> member;
    Rule rule = Rule::Plain;
};

// A column named as its member: QZ_COLUMN(BSQZNIF), with `using Rec = ...` in scope.
#define QZ_COLUMN(field, ...) \
    Column<Rec> { \
#field, &Rec::field __VA_OPT__(, ) __VA_ARGS__ \
    }

namespace detail {

inline void Assign(std::string& to, const ado::Variant& v, Rule) {
    to = v.AsText();
}

template <class N, class Convert>
void AssignNumber(N& to, const ado::Variant& v, Rule rule, Convert convert) {
    if (v.IsMissing()) {
        to = 0;
    } else if (rule == Rule::NumberOrZero) {
        try {
            to = convert(v);
        } catch (...) {
            to = 0;
        }
    } else {
        to = convert(v);
    }
}

inline void Assign(std::int32_t& to, const ado::Variant& v, Rule rule) {
    AssignNumber(to, v, rule, [](const ado::Variant& x) { return x.AsLong(); });
}
inline void Assign(std::int16_t& to, const ado::Variant& v, Rule rule) {
    AssignNumber(to, v, rule, [](const ado::Variant& x) { return x.AsShort(); });
}
inline void Assign(std::uint8_t& to, const ado::Variant& v, Rule rule) {
    AssignNumber(to, v, rule, [](const ado::Variant& x) { return x.AsByte(); });
}

inline void Assign(double& to, const ado::Variant& v, Rule rule) {
    if (v.IsMissing()) {
        to = rule == Rule::AbsentDate ? QZ8005LIB::kFechaAusente : 0.0;
    } else if (rule == Rule::Date || rule == Rule::AbsentDate) {
        to = v.AsDate();
    } else {
        AssignNumber(to, v, rule, [](const ado::Variant& x) { return x.AsDouble(); });
    }
}

inline void Assign(bool& to, const ado::Variant& v, Rule) {
    to = !v.IsMissing() && v.AsBool();
}

inline ado::Variant ToVariant(const std::string& v, Rule) {
    return ado::Variant(v);
}
inline ado::Variant ToVariant(std::int32_t v, Rule) {
    return ado::Variant(v);
}
inline ado::Variant ToVariant(std::int16_t v, Rule) {
    return ado::Variant(v);
}
inline ado::Variant ToVariant(std::uint8_t v, Rule) {
    return ado::Variant(v);
}
inline ado::Variant ToVariant(bool v, Rule) {
    return ado::Variant(v);
}
inline ado::Variant ToVariant(double v, Rule rule) {
    // Only the absent date exactly (01/01/1900 at midnight) becomes Null.
    if (rule == Rule::AbsentDate && v == QZ8005LIB::kFechaAusente) return ado::Variant::Null();
    if (rule == Rule::Date || rule == Rule::AbsentDate) return ado::Variant::MakeDate(v);
    return ado::Variant(v);
}

inline void ClearValue(std::string& v, Rule) {
    v.clear();
}
inline void ClearValue(bool& v, Rule) {
    v = false;
}
inline void ClearValue(double& v, Rule rule) {
    v = (rule == Rule::Date || rule == Rule::AbsentDate) ? QZ8005LIB::kFechaAusente : 0.0;
}
template <class N>
void ClearValue(N& v, Rule) {
    v = 0;
}

}  // namespace detail

// Fills `out` from the current row, each member from its column (Null reads
// as the empty text, 0 or False, or as the absent date where the rule says).
// A value that does not convert raises com::Error; `out` may then be partly
// filled, so callers read into a record of their own.
template <class R>
void ReadRecord(ado::Fields& fields, std::span<const Column<R>> columns, R& out) {
    for (const Column<R>& c : columns) {
        const ado::Variant v = fields[c.name].Value();
        std::visit([&](auto member) { detail::Assign(out.*member, v, c.rule); }, c.member);
    }
}

// Sets the columns of the current (or new) row from `in`, in table order.
template <class R>
void WriteRecord(ado::Fields& fields, std::span<const Column<R>> columns, const R& in) {
    for (const Column<R>& c : columns)
        std::visit([&](auto member) { fields[c.name].SetValue(detail::ToVariant(in.*member, c.rule)); }, c.member);
}

// Empty texts, zeros, False and the absent date in every member of the table;
// members without a column are left as they are.
template <class R>
void ClearRecord(std::span<const Column<R>> columns, R& r) {
    for (const Column<R>& c : columns)
        std::visit([&](auto member) { detail::ClearValue(r.*member, c.rule); }, c.member);
}

}  // namespace qz8005lib
