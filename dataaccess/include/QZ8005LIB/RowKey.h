#pragma once
// The key of a project row (TBBS80PR) and of the contract rows of its aid line
// (TBBS80DT, TBBS80DI, TBBS80DC, and the complements TBBS80DCC): the entity's
// BSQZNIF and BSQZDISCRI, the aid line BSQZIDPRO and, for one contract, its
// BSQZIDEC. Header-only, so that the library and the program, which reaches the
// same tables through the data layer without linking the library, select a row
// by the same condition.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ado/Variant.h"

namespace QZ8005LIB {

struct RowKey {
    std::string nif;
    std::string discri;
    std::int32_t proyec = 0;
    std::optional<std::int32_t> idec;  // none: every contract of the line, or the project row

    // " WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?", and
    // " AND BSQZIDEC = ?" with an id; a statement adds its own conditions after it.
    std::string where() const {
        std::string text = " WHERE BSQZNIF = ? AND BSQZDISCRI = ? AND BSQZIDPRO = ?";
        if (idec) text += " AND BSQZIDEC = ?";
        return text;
    }

    // The values of the condition's markers, in their order.
    std::vector<ado::Variant> values() const {
        std::vector<ado::Variant> list{ado::Variant(nif), ado::Variant(discri), ado::Variant(proyec)};
        if (idec) list.emplace_back(*idec);
        return list;
    }
};

}  // namespace QZ8005LIB
