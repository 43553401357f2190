#pragma once

#include <atomic>
#include <mutex>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/structure/OwnershipPolicy.h"

namespace zeb::structure::detail {

// Holds a proxy's real subject. When none was given, the first use asks createRealSubject
// for it (once, also when several threads ask at the same time) and keeps it; a proxy
// whose creation gives none fails with AssertNotNullFailure "m_pRealSubject" and tries
// again on the next use. What is released at the end is the policy's choice.
template <class T, class OwnershipPolicy = NoDelete> class ProxyImpl {
public:
    explicit ProxyImpl(T* realSubject = nullptr) : m_pRealSubject(realSubject) {}
    ProxyImpl(const ProxyImpl&) = delete;
    ProxyImpl& operator=(const ProxyImpl&) = delete;
    virtual ~ProxyImpl() { OwnershipPolicy::release(m_pRealSubject.load()); }

    T& getRealSubject() const {
        T* subject = m_pRealSubject.load(std::memory_order_acquire);
        if (subject == nullptr) {
            std::lock_guard<std::mutex> lock(m_createLock);
            subject = m_pRealSubject.load(std::memory_order_relaxed);
            if (subject == nullptr) {
                subject = const_cast<ProxyImpl*>(this)->createRealSubject();
                zeb::assert::assertNotNull(subject, "m_pRealSubject", __FILE__, __LINE__);
                m_pRealSubject.store(subject, std::memory_order_release);
            }
        }
        return *subject;
    }
    bool hasRealSubject() const { return m_pRealSubject.load() != nullptr; }

protected:
    // Gives the real subject on first use; none by default.
    virtual T* createRealSubject() { return nullptr; }

private:
    mutable std::atomic<T*> m_pRealSubject;
    mutable std::mutex m_createLock;
};

} // namespace zeb::structure::detail
