#pragma once

#include <memory>

#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"
#include "Base/ZEBGeneral/Source/event/IEventSubscription.h"
#include "Base/ZEBGeneral/Source/kvtnet/node/IKvtNode.h"

namespace zeb::service::detail {

// A registry's record of one subscriber: what it wants, where it goes, and the node whose
// end point sent it (so that the node's subscribers can be dropped when it comes back).
struct InternalSubscription {
    InternalSubscription(std::shared_ptr<zeb::events::IEventSubscription> spSubscription,
                         std::shared_ptr<zeb::events::IEventDispatcher> spDispatcher,
                         const zeb::kvtnet::node::KvtNodePtr& spNode)
        : subscription(std::move(spSubscription)), dispatcher(std::move(spDispatcher)), node(spNode) {}

    std::shared_ptr<zeb::events::IEventSubscription> subscription;
    std::shared_ptr<zeb::events::IEventDispatcher> dispatcher;
    zeb::kvtnet::node::KvtNodePtr node;
};

using InternalSubscriptionPtr = std::shared_ptr<InternalSubscription>;

} // namespace zeb::service::detail
