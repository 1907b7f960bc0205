// The shared records compile on their own and start as the zero record.
#include "QZ8005LIB/Types.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using namespace QZ8005LIB;

// T_Bloqueo must be a 32-bit signed integer, and its enumerator values are fixed below.
static_assert(std::is_same_v<std::underlying_type_t<T_Bloqueo>, std::int32_t>);
static_assert(Con_Bloqueo == 0 && Sin_Bloqueo == 1 && Solo_Lectura == 2);
static_assert(Existe == 0 && NoExiste == 1 && Error == 2);
// Field widths are checked during compilation: BSQZSEXO is one unsigned byte, and BSQZTIPJOR and
// REEFNEXP are 16-bit signed.
static_assert(std::is_same_v<decltype(T_cls80T::BSQZSEXO), std::uint8_t>);
static_assert(std::is_same_v<decltype(T_cls80C::BSQZTIPJOR), std::int16_t>);
static_assert(std::is_same_v<decltype(T_clsREEF::REEFNEXP), std::int16_t>);
// makeGuid works in a constant expression, so the type identity is compared during compilation.
static_assert(T_clsDG::TypeId == com::makeGuid("{427FAA3E-D2AA-4FA8-9C98-D41390ED0FEC}"));
static_assert(CLSID_QZADO05 != IID__QZADO05);

// A default record has empty texts, zero numbers and false flags.
TEST(Types, DefaultRecordIsTheZeroRecord) {
    T_cls80C c;
    EXPECT_TRUE(c.BSQZNIF.empty());
    EXPECT_EQ(c.BSQZIDPRO, 0);
    EXPECT_EQ(c.BSQZFACC, 0.0);
    EXPECT_FALSE(c.BSQZDAOK);
    T_clsPR80 p;
    EXPECT_FALSE(p.BSQZBLOQUEO);
    EXPECT_EQ(p.BSQZNUMEXP, 0);
}

}  // namespace
