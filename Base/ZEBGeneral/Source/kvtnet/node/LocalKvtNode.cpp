#include "Base/ZEBGeneral/Source/kvtnet/node/LocalKvtNode.h"

#include <atomic>
#include <boost/serialization/base_object.hpp>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/serialization/SerializationExport.h"
#include "Base/ZEBGeneral/Source/event/EventDispatcherProxyFactory.h"
#include "Base/ZEBGeneral/Source/util/ExportRegistration.h"

namespace zeb::kvtnet::node {

namespace detail {

namespace {

NodeGuid ownGuid() {
    return zeb::events::detail::LocalEventDispatcherProxy::guidOfModule(ProcessIdent().hardwareUnit());
}

// The process's own node until the network layer gives it an address and a registry.
class LocalKvtNodeImpl : public IKvtNode {
public:
    LocalKvtNodeImpl() : m_guid(ownGuid()) {}
    zeb::kvtnet::service::AddressPtr getAddress() const override {
        ZEB_THROW(zeb::exception::IllegalStateException, "Local host address is not set");
    }
    NodeGuid getGuid() const override { return m_guid; }
    zeb::events::IEventDispatcher* getEventDispatcher() const override {
        ZEB_THROW(zeb::exception::IllegalStateException, "Event registry is not set");
    }

private:
    NodeGuid m_guid;
};

std::atomic<std::shared_ptr<LocalKvtNodeImpl>*> g_pLocal{nullptr};
KvtNodePtr* g_pLocalProxy = nullptr;

} // namespace

zeb::kvtnet::service::AddressPtr KvtNodeProxy::getAddress() const {
    ZEB_THROW(zeb::exception::IllegalStateException, "System node manager not set.");
}

zeb::events::IEventDispatcher* KvtNodeProxy::getEventDispatcher() const {
    ZEB_THROW(zeb::exception::IllegalStateException, "System node manager not set.");
}

void KvtNodeProxy::save(zeb::serialization::IOutputArchive& archive, unsigned int) const {
    archive << boost::serialization::base_object<IKvtNode>(*this);
    for (std::uint8_t byte : m_guid) {
        archive << byte;
    }
}

void KvtNodeProxy::load(zeb::serialization::IInputArchive& archive, unsigned int) {
    archive >> boost::serialization::base_object<IKvtNode>(*this);
    for (std::uint8_t& byte : m_guid) {
        archive >> byte;
    }
}

int kvtNodeProxyExportAnchor() {
    boost::serialization::void_cast_register<KvtNodeProxy, IKvtNode>();
    return 0;
}

} // namespace detail

int kvtNodeExportAnchor() {
    return 0;
}

KvtNodePtr localKvtNode() {
    std::shared_ptr<detail::LocalKvtNodeImpl>* pLocal = detail::g_pLocal.load(std::memory_order_acquire);
    if (pLocal == nullptr) {
        SingletonLock lock;
        pLocal = detail::g_pLocal.load(std::memory_order_relaxed);
        if (pLocal == nullptr) {
            static auto* s_pImpl = new detail::LocalKvtNodeImpl();
            // The travelling form is set before the node is published: whoever finds the node finds it.
            detail::g_pLocalProxy =
                new KvtNodePtr(std::make_shared<detail::KvtNodeProxy>(s_pImpl->getGuid()));
            pLocal = new std::shared_ptr<detail::LocalKvtNodeImpl>(s_pImpl, [](detail::LocalKvtNodeImpl*) {});
            detail::g_pLocal.store(pLocal, std::memory_order_release);
        }
    }
    return *pLocal;
}

KvtNodePtr travellingForm(const KvtNodePtr& spNode) {
    if (!spNode || dynamic_cast<detail::KvtNodeProxy*>(spNode.get()) != nullptr) {
        return spNode;
    }
    const KvtNodePtr spLocal = localKvtNode();
    if (spNode == spLocal) {
        return *detail::g_pLocalProxy;
    }
    return std::make_shared<detail::KvtNodeProxy>(spNode->getGuid());
}

} // namespace zeb::kvtnet::node

BOOST_CLASS_EXPORT_IMPLEMENT(zeb::kvtnet::node::IKvtNode)
ZEB_REGISTER_ABSTRACT_EXPORT(zeb::kvtnet::node::IKvtNode, IKvtNode)
BOOST_CLASS_EXPORT_IMPLEMENT(zeb::kvtnet::node::detail::KvtNodeProxy)
