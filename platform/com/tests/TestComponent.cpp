/*
 * Defines the calculator object of the test component library and a module table listing it under
 * two class ids, the second with only ICalculator among its interface ids, and hands that table to
 * QZ_COM_ENTRY_POINTS.
 */
#include "TestComponent.h"

#include "com/Module.h"

namespace {

class Calculator : public com::Object<IScaledCalculator> {
public:
    int Add(int a, int b) override { return a + b; }
    void WatchDestruction(bool* destroyed) override { destroyed_ = destroyed; }
    int Scale(int a) override { return a * 10; }
    ~Calculator() override {
        // The flag is written only if WatchDestruction was called, so that flag must outlive the
        // object.
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

const com::Module gModule{
    {CLSID_Calculator, "QzTest.Calculator", {ICalculator::IID, IScaledCalculator::IID}, &com::Create<Calculator>},
    {CLSID_Other, "QzTest.Other", {ICalculator::IID}, &com::Create<Calculator>},
};

}  // namespace

QZ_COM_ENTRY_POINTS(gModule)
