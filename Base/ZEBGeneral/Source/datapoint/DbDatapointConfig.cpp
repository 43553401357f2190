#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"

#include <string>

namespace zeb::datapoint {

namespace {
// The name carries the numbers so that the keys of different items differ.
ZEBString itemName(const DataBaseIdent& ident) {
    std::string name = "DbItem(" + std::to_string(ident.itemId()) + "," + std::to_string(ident.unit()) + "," +
                       std::to_string(ident.index()) + ")";
    return ZEBString(name);
}

ZEBString vectorName(std::int32_t itemId, std::int32_t node) {
    return ZEBString("DbVector(" + std::to_string(itemId) + "," + std::to_string(node) + ")");
}
} // namespace

DbDatapointConfig::DbDatapointConfig(const DataBaseIdent& ident, bool indexed)
    : DatapointConfig(itemName(ident), kSingleValue), m_ident(ident), m_indexed(indexed) {}

DbDatapointConfig* DbDatapointConfig::clone() const {
    return new DbDatapointConfig(*this);
}

DbVectorDatapointConfig::DbVectorDatapointConfig(std::int32_t itemId, std::int32_t node)
    : DatapointConfig(vectorName(itemId, node), kVector), VectorDatapointConfig(vectorName(itemId, node)),
      m_itemId(itemId), m_node(node) {}

DbVectorDatapointConfig* DbVectorDatapointConfig::clone() const {
    return new DbVectorDatapointConfig(*this);
}

} // namespace zeb::datapoint
