#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"

namespace zeb::assertlog {

// Asks the node's assert log to write its entries into a file. The counter item, when one is
// named, is the item the log counts its saves in; id -1 names none.
class AssertLogSaveMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -151;

    AssertLogSaveMail();

    // The file descriptor in its mail form, then the counter item's id, index and hardware
    // unit (index before unit), 32 bits each.
    void pack(ZEBMail& mail) override;
    void unpack(ZEBMail& mail) override;

    void setFile(const ZEBFileInfo& file) { m_file = file; }
    const ZEBFileInfo& file() const { return m_file; }
    DataBaseIdent* item() { return &m_item; }

private:
    ZEBFileInfo m_file;
    DataBaseIdent m_item;
};

} // namespace zeb::assertlog
