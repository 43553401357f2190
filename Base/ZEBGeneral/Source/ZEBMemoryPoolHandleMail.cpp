#include "Base/ZEBGeneral/Source/ZEBMemoryPoolHandleMail.h"

#include <cstdint>

#include "Base/ZEBGeneral/Source/ZEBMail.h"

void ZEBMemoryPoolHandleMail::pack(ZEBMail& mail) {
    const auto address = static_cast<std::uint64_t>(
        reinterpret_cast<std::uintptr_t>(m_handle.isEmpty() ? nullptr : m_handle.buffer()));
    mail.writeInt32(m_handle.sizeClass());
    mail.writeUInt32(static_cast<std::uint32_t>(address));
    mail.writeUInt32(static_cast<std::uint32_t>(address >> 32));
}

void ZEBMemoryPoolHandleMail::unpack(ZEBMail& mail) {
    const std::int32_t sizeClass = mail.readInt32();
    const std::uint64_t low = mail.readUInt32();
    const std::uint64_t high = mail.readUInt32();
    m_handle.set(sizeClass,
                 reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>((high << 32) | low)));
}
