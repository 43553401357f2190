#pragma once

// Mailboxes: bounded rings of fixed-size mail slots between threads. Mail is copied by
// value in and out; a full mailbox makes a send wait (up to its time-out), never drops.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "Base/Hw/Posix/OsShell.h"

class ZEBText;

namespace zeb::os {

class MailBox {
public:
    // name: the given one; without it "MB_<owner>" when an owner is given, else "NMB<index>".
    MailBox(int mailSize, int slotCount, const char* name, int tableIndex, const char* ownerName = nullptr);
    virtual ~MailBox();
    MailBox(const MailBox&) = delete;
    MailBox& operator=(const MailBox&) = delete;

    // Copies mailSize bytes into the ring; urgent mail is received before all waiting mail
    // (of several urgent mails the last one sent comes first). Time-out 0 does not wait,
    // OSH_INFINITE waits for ever. False when nothing was queued.
    bool send(const void* mail, bool urgent, std::uint32_t timeoutMs);
    // Copies the oldest mail into buffer; false when none arrived within the time-out.
    bool receive(void* buffer, std::uint32_t timeoutMs);

    int fillCount() const;
    int maxFillCount() const;
    int slotCount() const { return m_slotCount; }
    int mailSize() const { return m_mailSize; }
    int limit() const { return m_limit; }
    int tableIndex() const { return m_tableIndex; }
    const char* name() const { return m_name.c_str(); }
    const char* ownerName() const { return m_ownerName.c_str(); }
    // "%30s : %-20s Max : %4d of %4d\n"; buffer of at least 100 bytes.
    void statusLine(char* buffer, int capacity = 100) const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::int32_t m_writePos = 0;
    std::int32_t m_readPos = 0;
    unsigned char** m_slots = nullptr;
    std::int32_t m_mailSize;
    std::int32_t m_slotCount;
    std::int32_t m_fill = 0;
    std::int32_t m_maxFill = 0;
    std::int32_t m_limit;
    bool m_overLimit = false;
    std::string m_name;
    std::string m_ownerName;
    std::int32_t m_tableIndex;
};

} // namespace zeb::os

// A one-pointer handle of a mailbox; null means none.
struct OSH_Mailbox {
    zeb::os::MailBox* mailbox = nullptr;
    bool operator==(const OSH_Mailbox&) const = default;
    auto operator<=>(const OSH_Mailbox&) const = default;
};

inline constexpr int OSH_MAX_MAILBOXES = 300;

void oshCreateMailbox(OSH_Mailbox& handle, int mailSize, int slotCount, const char* name);
void oshCreateNamedMailbox(OSH_Mailbox& handle, int mailSize, int slotCount, const char* fallbackName,
                           const char* name);
bool oshSendMail(OSH_Mailbox handle, const void* mail);
bool oshTrySendMail(OSH_Mailbox handle, const void* mail);
bool oshSendMailTimeout(OSH_Mailbox handle, const void* mail, std::uint32_t ms);
bool oshSendUrgentMail(OSH_Mailbox handle, const void* mail);
bool oshTrySendUrgentMail(OSH_Mailbox handle, const void* mail);
bool oshSendUrgentMailTimeout(OSH_Mailbox handle, const void* mail, std::uint32_t ms);
bool oshReceiveMail(OSH_Mailbox handle, void* buffer);
bool oshTryReceiveMail(OSH_Mailbox handle, void* buffer);
bool oshReceiveMailTimeout(OSH_Mailbox handle, void* buffer, std::uint32_t ms);
int oshMailCount(OSH_Mailbox handle);
int oshMailMaxCount(OSH_Mailbox handle);
int oshMailboxCapacity(OSH_Mailbox handle);
bool oshSetMailboxSupervision(bool on);
// Status lines of all mailboxes in creation order while the text stays below capacity;
// returns the mailbox count.
int oshMailboxesText(char* buffer, int capacity);
int oshPrintMailboxes(ZEBText& out);
// Number of mailboxes created.
int oshMailboxCount();
