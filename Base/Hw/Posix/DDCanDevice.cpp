#include "Base/Hw/Posix/DDCanDevice.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Base/Hw/Posix/DrumlinBinding.h"
#include "Base/Hw/Posix/OsShell.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"

DDCanDevice::DDCanDevice(const char* netName, int netNumber, const char* consoleTitle,
                         const std::uint32_t* configuration, bool /*extended*/) {
    m_configuration = configuration != nullptr ? *configuration : 0u;
    const char* name = netName != nullptr ? netName : "";
    if (consoleTitle != nullptr && *consoleTitle != '\0' && isatty(STDOUT_FILENO) != 0) {
        char title[100];
        std::snprintf(title, sizeof(title), "%s ProcessId=%lu", consoleTitle,
                      static_cast<unsigned long>(getpid()));
        std::printf("\033]0;%s\007", title);
        std::fflush(stdout);
    }
    const std::int32_t result = drumlinConnect(name);
    m_handle = static_cast<std::uint16_t>(static_cast<std::uint32_t>(result) & 0xFFFFu);
    if (m_handle == kNotConnected) {
        fail("Unable to connect to net = %s\n", name);
    }
    zeb::consolePrintf("Connect to net = %s\n", name);
    char mailboxName[32];
    std::snprintf(mailboxName, sizeof(mailboxName), "DDCanMbx%d", netNumber);
    oshCreateMailbox(m_mailbox, static_cast<int>(sizeof(DDCanFrame)), kMailboxSlots, mailboxName);
    drumlinInit(m_handle, bitRateKbit(), 255, 255, &DDCanDevice::onReceive, this, &DDCanDevice::onError,
                &m_clientData);
    if (m_clientData == nullptr) {
        fail("Unable to init net = %s\n", name);
    }
}

void DDCanDevice::fail(const char* format, const char* netName) {
    zeb::consolePrintf(format, netName);
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) != 0) {
        (void)std::getchar();
    }
    // Other threads may be running: leave without static destructors.
    std::_Exit(kExitCode);
}

void DDCanDevice::onReceive(const DrumlinFrame* frame, void* context) {
    auto* device = static_cast<DDCanDevice*>(context);
    DDCanFrame copy;
    std::memcpy(&copy, frame, sizeof(copy));
    // Waits while the mailbox is full: the library holds up only this attachment.
    oshSendMail(device->m_mailbox, &copy);
}

void DDCanDevice::onError(std::int32_t error) {
    zeb::consolePrintf("** Can Error MAIN NET %d **\n", error);
}

void DDCanDevice::receive(DDCanFrame& frame) {
    oshReceiveMail(m_mailbox, &frame);
}

bool DDCanDevice::receiveTimeout(DDCanFrame& frame, std::uint32_t ms) {
    return oshReceiveMailTimeout(m_mailbox, &frame, ms);
}

int DDCanDevice::send(const DDCanFrame& frame) {
    DrumlinFrame out;
    std::memcpy(&out, &frame, sizeof(out));
    drumlinSend(m_handle, &out);
    return 0;
}

void DDCanDevice::inject(const DDCanFrame& frame) {
    oshSendMail(m_mailbox, &frame);
}

void DDCanDevice::disconnect() {
    drumlinDisconnect(m_handle);
}

std::uint8_t DDCanDevice::status() {
    for (;;) {
        oshSleep(kStatusSleepMs);
    }
}
