#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointConfig.h"

namespace zeb::datapoint {

// Names one element of a database item. The flag becomes the datapoint's indexed flag;
// builders pass true.
class DbDatapointConfig : public DatapointConfig {
public:
    explicit DbDatapointConfig(const DataBaseIdent& ident, bool indexed = true);
    DbDatapointConfig(const DbDatapointConfig& other) = default;

    DbDatapointConfig* clone() const override;

    const DataBaseIdent& getIdent() const { return m_ident; }
    bool isIndexed() const { return m_indexed; }

private:
    DataBaseIdent m_ident;
    bool m_indexed;
};

// Names a whole vector item of one node.
class DbVectorDatapointConfig : public VectorDatapointConfig {
public:
    DbVectorDatapointConfig(std::int32_t itemId, std::int32_t node);
    DbVectorDatapointConfig(const DbVectorDatapointConfig& other) = default;

    DbVectorDatapointConfig* clone() const override;

    std::int32_t getItemId() const { return m_itemId; }
    std::int32_t getNode() const { return m_node; }

private:
    std::int32_t m_itemId;
    std::int32_t m_node;
};

} // namespace zeb::datapoint
