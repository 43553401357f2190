#include "Base/Hw/Posix/Mailbox.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Hw/Posix/OsShellInternal.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {

std::atomic<bool> g_supervision{false};

zeb::os::MailBox* g_mailboxes[OSH_MAX_MAILBOXES] = {};
int g_mailboxCount = 0;

using zeb::hw::detail::waitFor;

void reportLimit(const char* what, const std::string& name, const std::string& owner) {
    ZEB_ASSERT_FORMAT("%s", what);
    ZEB_ASSERT_FORMAT("%s", name.c_str());
    ZEB_ASSERT_FORMAT("%s", owner.c_str());
}

} // namespace

namespace zeb::os {

MailBox::MailBox(int mailSize, int slotCount, const char* name, int tableIndex, const char* ownerName)
    : m_mailSize(mailSize > 0 ? mailSize : 0), m_slotCount(slotCount > 0 ? slotCount : 0),
      m_limit(m_slotCount * 9 / 10), m_ownerName(ownerName != nullptr ? ownerName : ""),
      m_tableIndex(tableIndex) {
    if (mailSize <= 0 || slotCount <= 0) {
        ZEB_ASSERT_FAILED();
    }
    if (name != nullptr) {
        m_name = name;
    } else {
        char text[100];
        if (ownerName != nullptr) {
            std::snprintf(text, sizeof text, "MB_%s", ownerName);
        } else {
            std::snprintf(text, sizeof text, "NMB%d", tableIndex);
        }
        m_name = text;
    }
    if (m_slotCount > 0) {
        m_slots = new unsigned char*[static_cast<std::size_t>(m_slotCount)];
        for (int i = 0; i < m_slotCount; ++i) {
            m_slots[i] = new unsigned char[static_cast<std::size_t>(m_mailSize > 0 ? m_mailSize : 1)]();
        }
    }
}

MailBox::~MailBox() {
    for (int i = 0; i < m_slotCount; ++i) {
        delete[] m_slots[i];
    }
    delete[] m_slots;
}

bool MailBox::send(const void* mail, bool urgent, std::uint32_t timeoutMs) {
    if (mail == nullptr || m_slotCount == 0) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    bool exceeded = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!waitFor(m_notFull, lock, timeoutMs, [&] { return m_fill < m_slotCount; })) {
            return false;
        }
        const int i = m_writePos;
        m_writePos = (i + 1) % m_slotCount;
        if (g_supervision.load(std::memory_order_relaxed)) {
            if (!m_overLimit && m_fill > m_limit) {
                m_overLimit = true;
                exceeded = true;
            }
            if (m_fill > m_maxFill) {
                m_maxFill = m_fill;
            }
        }
        ++m_fill;
        if (!urgent) {
            std::memcpy(m_slots[i], mail, static_cast<std::size_t>(m_mailSize));
        } else {
            // Make the mail the next one received: the waiting mails move one place away from
            // the reader (buffers are moved, not their contents).
            unsigned char* spare = m_slots[i];
            for (int j = i; j != m_readPos;) {
                const int before = (j + m_slotCount - 1) % m_slotCount;
                m_slots[j] = m_slots[before];
                j = before;
            }
            m_slots[m_readPos] = spare;
            std::memcpy(spare, mail, static_cast<std::size_t>(m_mailSize));
        }
    }
    m_notEmpty.notify_one();
    // Reported outside the lock: the assert handler may itself send mail.
    if (exceeded) {
        reportLimit("Mailbox limit exceeded", m_name, m_ownerName);
    }
    return true;
}

bool MailBox::receive(void* buffer, std::uint32_t timeoutMs) {
    if (buffer == nullptr || m_slotCount == 0) {
        ZEB_ASSERT_FAILED();
        return false;
    }
    bool below = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!waitFor(m_notEmpty, lock, timeoutMs, [&] { return m_fill > 0; })) {
            return false;
        }
        const int slot = m_readPos;
        --m_fill;
        m_readPos = (m_readPos + 1) % m_slotCount;
        if (g_supervision.load(std::memory_order_relaxed) && m_overLimit && m_fill <= m_limit) {
            m_overLimit = false;
            below = true;
        }
        std::memcpy(buffer, m_slots[slot], static_cast<std::size_t>(m_mailSize));
    }
    m_notFull.notify_one();
    if (below) {
        reportLimit("Mailbox is below limit", m_name, m_ownerName);
    }
    return true;
}

int MailBox::fillCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fill;
}

int MailBox::maxFillCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxFill;
}

void MailBox::statusLine(char* buffer, int capacity) const {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::snprintf(buffer, static_cast<std::size_t>(capacity), "%30s : %-20s Max : %4d of %4d\n",
                  m_ownerName.c_str(), m_name.c_str(), m_maxFill, m_slotCount);
}

} // namespace zeb::os

namespace zeb::hw::detail {
void resetMailboxTable() {
    std::lock_guard<std::recursive_mutex> lock(shellLock());
    for (auto& mailbox : g_mailboxes) {
        mailbox = nullptr;
    }
    g_mailboxCount = 0;
}
} // namespace zeb::hw::detail

namespace {
zeb::os::MailBox* checked(OSH_Mailbox handle) {
    if (handle.mailbox == nullptr) {
        ZEB_ASSERT_FAILED();
    }
    return handle.mailbox;
}
} // namespace

void oshCreateMailbox(OSH_Mailbox& handle, int mailSize, int slotCount, const char* name) {
    std::lock_guard<std::recursive_mutex> lock(zeb::hw::detail::shellLock());
    if (g_mailboxCount >= OSH_MAX_MAILBOXES) {
        ZEB_ASSERT_FAILED();
        handle.mailbox = nullptr;
        return;
    }
    auto* mailbox = new zeb::os::MailBox(mailSize, slotCount, name, g_mailboxCount);
    g_mailboxes[g_mailboxCount++] = mailbox;
    handle.mailbox = mailbox;
}

void oshCreateNamedMailbox(OSH_Mailbox& handle, int mailSize, int slotCount, const char* fallbackName,
                           const char* name) {
    oshCreateMailbox(handle, mailSize, slotCount, name != nullptr ? name : fallbackName);
}

namespace {
bool sendTo(OSH_Mailbox handle, const void* mail, bool urgent, std::uint32_t ms) {
    zeb::os::MailBox* mailbox = checked(handle);
    return mailbox != nullptr && mailbox->send(mail, urgent, ms);
}
bool receiveFrom(OSH_Mailbox handle, void* buffer, std::uint32_t ms) {
    zeb::os::MailBox* mailbox = checked(handle);
    return mailbox != nullptr && mailbox->receive(buffer, ms);
}
} // namespace

bool oshSendMail(OSH_Mailbox h, const void* mail) {
    return sendTo(h, mail, false, OSH_INFINITE);
}
bool oshTrySendMail(OSH_Mailbox h, const void* mail) {
    return sendTo(h, mail, false, 0);
}
bool oshSendMailTimeout(OSH_Mailbox h, const void* mail, std::uint32_t ms) {
    return sendTo(h, mail, false, ms);
}
bool oshSendUrgentMail(OSH_Mailbox h, const void* mail) {
    return sendTo(h, mail, true, OSH_INFINITE);
}
bool oshTrySendUrgentMail(OSH_Mailbox h, const void* mail) {
    return sendTo(h, mail, true, 0);
}
bool oshSendUrgentMailTimeout(OSH_Mailbox h, const void* mail, std::uint32_t ms) {
    return sendTo(h, mail, true, ms);
}
bool oshReceiveMail(OSH_Mailbox h, void* buffer) {
    return receiveFrom(h, buffer, OSH_INFINITE);
}
bool oshTryReceiveMail(OSH_Mailbox h, void* buffer) {
    return receiveFrom(h, buffer, 0);
}
bool oshReceiveMailTimeout(OSH_Mailbox h, void* buffer, std::uint32_t ms) {
    return receiveFrom(h, buffer, ms);
}

int oshMailCount(OSH_Mailbox h) {
    zeb::os::MailBox* mailbox = checked(h);
    return mailbox != nullptr ? mailbox->fillCount() : 0;
}

int oshMailMaxCount(OSH_Mailbox h) {
    zeb::os::MailBox* mailbox = checked(h);
    return mailbox != nullptr ? mailbox->maxFillCount() : 0;
}

int oshMailboxCapacity(OSH_Mailbox h) {
    zeb::os::MailBox* mailbox = checked(h);
    return mailbox != nullptr ? mailbox->slotCount() : 0;
}

bool oshSetMailboxSupervision(bool on) {
    g_supervision.store(on);
    return on;
}

int oshMailboxesText(char* buffer, int capacity) {
    std::lock_guard<std::recursive_mutex> lock(zeb::hw::detail::shellLock());
    if (buffer == nullptr || capacity <= 0) {
        return g_mailboxCount;
    }
    buffer[0] = '\0';
    int length = 0;
    for (int i = 0; i < g_mailboxCount; ++i) {
        char line[200];
        g_mailboxes[i]->statusLine(line, sizeof line);
        const int n = static_cast<int>(std::strlen(line));
        if (length + n >= capacity) {
            continue;
        }
        std::memcpy(buffer + length, line, static_cast<std::size_t>(n) + 1);
        length += n;
    }
    return g_mailboxCount;
}

int oshMailboxCount() {
    std::lock_guard<std::recursive_mutex> lock(zeb::hw::detail::shellLock());
    return g_mailboxCount;
}

// Status lines for oshPrintMailboxes; kept here so the table stays private.
int oshForEachMailboxLine(void (*sink)(const char* line, void* context), void* context) {
    std::lock_guard<std::recursive_mutex> lock(zeb::hw::detail::shellLock());
    for (int i = 0; i < g_mailboxCount; ++i) {
        char line[200];
        g_mailboxes[i]->statusLine(line, sizeof line);
        sink(line, context);
    }
    return g_mailboxCount;
}
