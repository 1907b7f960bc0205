#pragma once
// Interfaces of the component library built for the runtime's tests.
#include "com/Unknown.h"

struct ICalculator : com::IUnknown {
    static constexpr com::Guid IID = com::makeGuid("{6A1F0C1E-2B3D-4E5F-8091-A2B3C4D5E6F7}");
    virtual int Add(int a, int b) = 0;
    // The flag is set when the object is destroyed.
    virtual void WatchDestruction(bool* destroyed) = 0;
};

struct IScaledCalculator : ICalculator {
    using Base = ICalculator;
    static constexpr com::Guid IID = com::makeGuid("{6A1F0C1E-2B3D-4E5F-8091-A2B3C4D5E6F8}");
    virtual int Scale(int a) = 0;
};

constexpr com::Guid CLSID_Calculator = com::makeGuid("{0D9E8F7A-6B5C-4D3E-2F10-0123456789AB}");
constexpr com::Guid CLSID_Other = com::makeGuid("{0D9E8F7A-6B5C-4D3E-2F10-0123456789AC}");
