#include "Base/ZEBGeneral/Source/thread/OsEventPool.h"

#include "Base/ZEBBasic/Source/Singleton.h"

namespace zeb::thread {

void detail::EventResetPolicy::reset(IOsEvent* pEvent) {
    ZEB_REQUIRE_NOT_NULL(pEvent);
    pEvent->reset();
}

OsEventPool::OsEventPool(std::uint32_t maximumSize, std::uint32_t initialSize)
    : m_impl(std::make_unique<detail::OsEventPoolImpl>(maximumSize, initialSize)) {}

IOsEvent* OsEventPool::acquire() {
    return m_impl->acquire();
}

void OsEventPool::release(IOsEvent* event) {
    m_impl->release(event);
}

std::uint32_t OsEventPool::maximumSize() const {
    return m_impl->maximumSize();
}

std::uint32_t OsEventPool::size() const {
    return m_impl->size();
}

std::uint32_t OsEventPool::checkedOutCount() const {
    return m_impl->checkedOutCount();
}

IOsEventPool& SingletonOsEventPool::instance() {
    static std::atomic<IOsEventPool*> s_instance{nullptr};
    return createOnce(s_instance, [] { return new OsEventPool(kMaximumSize, kInitialSize); });
}

} // namespace zeb::thread
