#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBGeneral/Source/DataProxyBase.h"

// The data base's mirrored data set: its header texts 1 to 5, kept alike on every node
// through the data proxy ring.
class DataBaseProxy : public DataProxyBase {
public:
    static constexpr std::int32_t kProxyId = 6;
    static constexpr std::int32_t kFirstText = 1;
    static constexpr std::int32_t kLastText = 5;
    // Bytes of one text an order can carry (its whole payload; the action is the index).
    static constexpr std::int32_t kMaxTextBytes = DataProxyOrder::kPayloadSize;

    // Made on first use.
    static DataBaseProxy& instance();

    // Stores the text (cut to kMaxTextBytes so that every node keeps the same) and passes it
    // on to the other nodes. An index outside 1..5 is reported and changes nothing.
    void setText(std::int32_t index, const ZEBString& text);
    // Copies the stored text into `out` and returns it; outside 1..5 reported, `out` kept.
    ZEBString& getText(std::int32_t index, ZEBString& out) const;

    // A text another node set: stored here; a malformed order is reported and dropped.
    void applyOrder(DataProxyOrder& order, const ProcessIdent& next) override;

    // Encodes a text change into an order; decodes it again (false for a malformed order).
    static DataProxyOrder encode(std::int32_t index, const std::string& text);
    static bool decode(const DataProxyOrder& order, std::int32_t& index, std::string& text);

private:
    DataBaseProxy() : DataProxyBase(kProxyId) {}
    static bool validIndex(std::int32_t index);

    mutable std::mutex m_mutex;
    std::string m_texts[kLastText];
};
