#pragma once

#include <cstddef>
#include <cstdint>

#include "Base/Hw/Posix/Mailbox.h"
#include "sim/drumlin/drumlin.h"

// One CAN frame as the device, its mailbox and the simulation library carry it: 16 bytes,
// identifier, length 0..8, data, and a zero word.
struct DDCanFrame {
    std::uint32_t identifier = 0;
    std::uint16_t length = 0;
    std::uint8_t data[8] = {};
    std::uint16_t unused = 0;
};
static_assert(sizeof(DDCanFrame) == 16 && offsetof(DDCanFrame, length) == 4 &&
              offsetof(DDCanFrame, data) == 6 && offsetof(DDCanFrame, unused) == 14);
static_assert(sizeof(DDCanFrame) == sizeof(DrumlinFrame) &&
              offsetof(DrumlinFrame, data) == offsetof(DDCanFrame, data));

// The PC CAN device of one net: attached to a simulated net by name, received frames queued
// in the device mailbox by the library's thread, sent frames handed to the library.
class DDCanDevice {
public:
    static constexpr std::uint16_t kNotConnected = 0xFFFF;
    static constexpr int kMailboxSlots = 1500;
    static constexpr int kExitCode = 1;
    static constexpr std::uint32_t kStatusSleepMs = 10000;

    // configuration: the net's configuration record (its first word), or null for 0. The
    // extended flag is not used by the device. A net that cannot be joined ends the program
    // (see attach).
    DDCanDevice(const char* netName, int netNumber, const char* consoleTitle,
                const std::uint32_t* configuration, bool extended);
    DDCanDevice(const DDCanDevice&) = delete;
    DDCanDevice& operator=(const DDCanDevice&) = delete;

    // Waits for the next frame of the device mailbox.
    void receive(DDCanFrame& frame);
    // False when none arrived within the time-out.
    bool receiveTimeout(DDCanFrame& frame, std::uint32_t ms);
    // Hands the frame to the library; always 0.
    int send(const DDCanFrame& frame);
    // Loop-back: the frame goes into the own mailbox as if it came from the net.
    void inject(const DDCanFrame& frame);
    void disconnect();
    // The controller status byte of the net. The simulated bus has no controller to ask,
    // so the request never returns: it sleeps for ever in steps of kStatusSleepMs.
    std::uint8_t status();

    std::uint16_t netHandle() const { return m_handle; }
    OSH_Mailbox mailbox() const { return m_mailbox; }
    // What the library handed back at initialisation (bit rate, net name, ...).
    const DrumlinClientData* clientData() const { return m_clientData; }
    // 250 or 125 (kbit/s), from the first byte of the configuration word.
    std::int32_t bitRateKbit() const { return (m_configuration & 0xFFu) == 1u ? 250 : 125; }

private:
    static void onReceive(const DrumlinFrame* frame, void* context);
    static void onError(std::int32_t error);
    // Prints the message and ends the program. Waits for a key first only when someone can
    // press one (standard input is a terminal): a node started by a script or a test must not
    // hang, and a node that cannot reach its net has failed, so the exit code says so.
    [[noreturn]] static void fail(const char* format, const char* netName);

    std::uint16_t m_handle = kNotConnected;
    OSH_Mailbox m_mailbox;
    std::uint32_t m_configuration = 0;
    DrumlinClientData* m_clientData = nullptr;
};
