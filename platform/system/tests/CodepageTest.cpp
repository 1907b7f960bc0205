#include "system/Codepage.h"

#include <gtest/gtest.h>

using sys::Cp1252ToUtf8;
using sys::Utf8ToCp1252;

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, MapsThroughTheCodePageTable) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    } cases[] = {
        {"A", "A"},
        {"\x80", "\u20AC"},            // euro sign
        {"\x8A\x9A", "\u0160\u0161"},  // S caron
        {"\x92", "\u2019"},
        {"\x99", "\u2122"},
        {"\x9F", "\u0178"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned
        {"\xA0", "\u00A0"},
        {"Configuraci\xF3n \xD1"
         "a",
         "Configuraci\u00F3n \u00D1"
         "a"},
        {"\xFF", "\u00FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(Codepage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"\u0100", "?"},  // outside the code page
        {"a\u4E2Db", "a?b"},
        {"\U0001F600", "?"},  // four-byte sequence
        {"\xC2\x80", "?"},    // C1 control that 0x80 does not stand for
        {"\xFF", "?"},        // not UTF-8 at all
        {"a\xE2\x82"
         "b",
         "a??b"},                      // cut sequence
        {"\xC0\xAF", "??"},            // overlong
        {"\xED\xA0\x80", "???"},       // encoded surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xC3", "?"},                 // cut at the end
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}
