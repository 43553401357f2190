#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"

namespace zeb::exception {

// Reports that an output of the I/O layer was not confirmed in time; names the output's
// database item.
class OutputTimeoutMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -28;

    // Item -1 on the own unit, index 0.
    OutputTimeoutMail();

    void setIdentity(const DataBaseIdent& identity) { m_identity = identity; }
    const DataBaseIdent& identity() const { return m_identity; }

    // Item id, index, unit as three 32-bit values.
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

private:
    DataBaseIdent m_identity;
};

} // namespace zeb::exception
