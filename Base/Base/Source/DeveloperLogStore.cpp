#include "Base/Base/Source/DeveloperLogStore.h"

#include <atomic>
#include <cstring>
#include <ctime>

#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPool.h"
#include "Base/ZEBBasic/Source/ZEBMemoryPoolHandle.h"
#include "Base/ZEBGeneral/Source/MailServer.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBMemoryPoolHandleMail.h"

namespace {

std::atomic<bool> g_installed{false};
ProcessIdent g_target;

void putLittle32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

} // namespace

void DeveloperLogStore::fillBlock(unsigned char* block, const ZEBString& text, std::int32_t value,
                                  std::uint32_t tick, const char* timeText) {
    std::memset(block, 0, kBlockSize);
    int length = text.length();
    if (length >= kMaxText) {
        ZEB_ASSERT_VALUE(length);
        length = kMaxText;
    }
    std::memcpy(block + kTextOffset, text.text(), static_cast<std::size_t>(length));
    std::strncpy(reinterpret_cast<char*>(block + kTimeOffset), timeText, kTimeSize - 1);
    putLittle32(block + kValueOffset, static_cast<std::uint32_t>(value));
    putLittle32(block + kTickOffset, tick);
}

void DeveloperLogStore::store(const ZEBString& text, int code) {
    if (!g_installed.load(std::memory_order_acquire) || g_target.processId() == -2) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char timeText[64];
    std::snprintf(timeText, sizeof timeText, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    ZEBMemoryPoolHandle handle;
    ZEBMemoryPool::instance().allocate(handle, kBlockSize);
    if (handle.isEmpty()) {
        return;
    }
    fillBlock(handle.buffer(), text, code, oshTickCount(), timeText);
    ZEBMemoryPoolHandleMail message(handle);
    ZEBMail mail(-2, 0);
    message.toMail(mail);
    // The receiver owns the block once the mail is in its mailbox; a mail that could not be
    // delivered gives its block back rather than losing it.
    if (!MailServer::instance()->sendMailTimeout(g_target, mail, MailServer::kSendWaitMs)) {
        ZEBMemoryPool::instance().release(handle);
    }
}

void installDeveloperLogStore(const ProcessIdent& target) {
    if (g_installed.load(std::memory_order_acquire)) {
        ZEB_ASSERT_FAILED();
        return;
    }
    g_target = target;
    g_installed.store(true, std::memory_order_release);
    // Made once and kept: the base library holds it for the rest of the program.
    static DeveloperLogStore* store = new DeveloperLogStore();
    setDeveloperLogStore(store);
}

namespace zeb::developerlog {
void resetStoreForTest() {
    g_installed.store(false);
    g_target = ProcessIdent();
}
} // namespace zeb::developerlog
