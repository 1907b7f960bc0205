#pragma once
#include <atomic>
#include <cstdint>

#include "com/Guid.h"
#include "com/Result.h"

namespace com {

// Base of every interface. An interface is an abstract class whose methods
// follow these three, and which names its identity as a static member IID.
struct IUnknown {
    static constexpr Guid IID = makeGuid("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(const Guid& iid, void** ppv) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    static constexpr Guid IID = makeGuid("{00000001-0000-0000-C000-000000000046}");
    virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** ppv) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

namespace detail {
// Live objects and server locks of the library that includes this header.
// Component libraries are built with hidden visibility, so each has its own.
inline std::atomic<long>& moduleCount() {
    static std::atomic<long> count{0};
    return count;
}
}  // namespace detail

// Reference-counted implementation of one or more interfaces. The object is
// created with one reference, which the creator owns.
template <class First, class... Rest>
class Object : public First, public Rest... {
public:
    Object() { ++detail::moduleCount(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(const Guid& iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (iid == IUnknown::IID) {
            *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (!find<First, Rest...>(iid, ppv)) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~Object() override { --detail::moduleCount(); }

private:
    template <class I, class... More>
    bool find(const Guid& iid, void** ppv) {
        if (matches<I>(iid)) {
            *ppv = static_cast<I*>(this);
            return true;
        }
        if constexpr (sizeof...(More) > 0) return find<More...>(iid, ppv);
        return false;
    }
    // An interface answers for its own identity and those of its bases.
    template <class I>
    static bool matches(const Guid& iid) {
        if (iid == I::IID) return true;
        if constexpr (requires { typename I::Base; }) return matches<typename I::Base>(iid);
        return false;
    }

    std::atomic<std::uint32_t> refs_{1};
};

}  // namespace com
