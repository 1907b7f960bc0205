#pragma once
#include <utility>

#include "com/Unknown.h"

namespace com {

// Owning pointer to an interface: releases its reference when it goes.
template <class I>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Takes over a reference the caller already owns.
    static Ptr attach(I* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static Ptr share(I* p) {
        if (p) p->AddRef();
        return attach(p);
    }

    Ptr(const Ptr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ptr() { reset(); }

    void reset() {
        if (auto p = std::exchange(p_, nullptr)) p->Release();
    }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    I& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // For out-parameters: releases what is held and hands the slot.
    void** put() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

    // Asks the object for another of its interfaces.
    template <class J>
    HRESULT query(Ptr<J>& out) const {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(J::IID, out.put());
    }

private:
    I* p_ = nullptr;
};

}  // namespace com
