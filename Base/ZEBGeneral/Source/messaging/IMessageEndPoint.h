#pragma once

#include <boost/serialization/export.hpp>
#include <memory>

namespace zeb::kvtnet::node {
class IKvtNode;
}

namespace zeb::messaging {

class IMessage;
class IMessageInfo;

// Where messages for a receiver are delivered. Travels only as the base of a concrete end
// point.
class IMessageEndPoint {
public:
    // Pure: the class is abstract, its concrete kinds live elsewhere.
    virtual ~IMessageEndPoint() = 0;

    // Hands one message to the context behind this end point; sender is the end point of the
    // sending context. The defaults (for end points that only travel) throw
    // NotSupportedOperationException.
    virtual void deliver(std::shared_ptr<IMessage> spMessage, std::shared_ptr<IMessageInfo> spInfo,
                         const std::shared_ptr<IMessageEndPoint>& spSender);
    // Tells the context behind this end point that nobody at spReceiver handled the message
    // described by spInfo.
    virtual void notifyNotHandled(const std::shared_ptr<IMessageInfo>& spInfo,
                                  const std::shared_ptr<IMessageEndPoint>& spReceiver);
    // The network node of the end point's context.
    virtual std::shared_ptr<zeb::kvtnet::node::IKvtNode> getNode() const;

    template <class A> void serialize(A&, unsigned int) {}

    static constexpr const char* kExportKey = "{B5116F03-E21F-4056-B3D3-55F430852E81}";

protected:
    IMessageEndPoint() = default;
};

int messageEndPointExportAnchor();
inline const int kMessageEndPointExportAnchor = messageEndPointExportAnchor();

} // namespace zeb::messaging

BOOST_CLASS_EXPORT_KEY2(zeb::messaging::IMessageEndPoint, "{B5116F03-E21F-4056-B3D3-55F430852E81}")
