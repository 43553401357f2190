#include "Base/ZEBGeneral/Source/kvtnet/node/DummyKvtNodeManager.h"

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::kvtnet::node {

KvtNodePtr DummyKvtNodeManager::getNode(const NodeGuid&) {
    ZEB_THROW(zeb::exception::NotSupportedOperationException,
              "DummyKvtNodeManager does does not support this operation");
}

} // namespace zeb::kvtnet::node
