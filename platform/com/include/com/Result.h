#pragma once
#include <cstdint>

namespace com {

// 32-bit result codes: zero or positive succeeds, negative (high bit set) fails.
using HRESULT = std::int32_t;

constexpr HRESULT hr(std::uint32_t code) {
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = hr(0x80004002);
constexpr HRESULT E_POINTER = hr(0x80004003);
constexpr HRESULT E_FAIL = hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = hr(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = hr(0x80070057);
constexpr HRESULT E_ACCESSDENIED = hr(0x80070005);
constexpr HRESULT E_MOD_NOT_FOUND = hr(0x8007007E);   // library file missing or not loadable
constexpr HRESULT E_PROC_NOT_FOUND = hr(0x8007007F);  // library lacks an entry point
constexpr HRESULT CLASS_E_NOAGGREGATION = hr(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hr(0x80040154);
constexpr HRESULT REGDB_E_WRITEREGDB = hr(0x80040151);
constexpr HRESULT SELFREG_E_CLASS = hr(0x80040201);

constexpr bool Succeeded(HRESULT h) {
    return h >= 0;
}
constexpr bool Failed(HRESULT h) {
    return h < 0;
}

}  // namespace com
