#pragma once

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <memory>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageEndPoint.h"
#include "Base/ZEBGeneral/Source/messaging/IMessageService.h"

namespace zeb::activecxt::detail {

// The address of an active context for messages: deliveries become carrier events in the
// context's dispatcher. Written into an archive it takes the context's event service along
// (which travels as a proxy that leads back to the context) and the context's node.
class ACMessageEndPoint : public zeb::messaging::IMessageEndPoint {
public:
    // As read from an archive before its members: no dispatcher, owns what it will read.
    ACMessageEndPoint() = default;
    // A context's own end point: the dispatcher is not owned.
    ACMessageEndPoint(zeb::events::IEventDispatcher* pDispatcher, zeb::kvtnet::node::KvtNodePtr spNode)
        : m_pDispatcher(pDispatcher), m_ownsDispatcher(false), m_spNode(std::move(spNode)) {}
    ~ACMessageEndPoint() override;
    ACMessageEndPoint(const ACMessageEndPoint&) = delete;
    ACMessageEndPoint& operator=(const ACMessageEndPoint&) = delete;

    void deliver(zeb::messaging::MessagePtr spMessage, zeb::messaging::MessageInfoPtr spInfo,
                 const zeb::messaging::MessageEndPointPtr& spSender) override;
    void notifyNotHandled(const zeb::messaging::MessageInfoPtr& spInfo,
                          const zeb::messaging::MessageEndPointPtr& spReceiver) override;
    zeb::kvtnet::node::KvtNodePtr getNode() const override { return m_spNode; }

    zeb::events::IEventDispatcher* dispatcher() const { return m_pDispatcher; }
    bool ownsDispatcher() const { return m_ownsDispatcher; }

    void save(zeb::serialization::IOutputArchive& archive, unsigned int version) const;
    void load(zeb::serialization::IInputArchive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static constexpr const char* kExportKey = "{A219E6C8-B350-48bb-B92B-2455B1D24E6E}";

private:
    zeb::events::IEventDispatcher* m_pDispatcher = nullptr;
    bool m_ownsDispatcher = true;
    zeb::kvtnet::node::KvtNodePtr m_spNode;
};

int acMessageEndPointExportAnchor();
inline const int kAcMessageEndPointExportAnchor = acMessageEndPointExportAnchor();

} // namespace zeb::activecxt::detail

BOOST_CLASS_EXPORT_KEY2(zeb::activecxt::detail::ACMessageEndPoint, "{A219E6C8-B350-48bb-B92B-2455B1D24E6E}")
