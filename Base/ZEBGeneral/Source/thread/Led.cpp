#include "Base/ZEBGeneral/Source/thread/Led.h"

#include "Base/Hw/Posix/LedDriver.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/OsShell.h"

namespace zeb::thread {

namespace {

constexpr int kLed0 = 0;
constexpr int kLed1 = 1;
constexpr int kHeartbeat = 2;

class OsLedIo : public ILedIo {
public:
    OsLedIo(zeb::hw::IOsShell* pShell, OSH_Mailbox mailbox) : m_pShell(pShell), m_mailbox(mailbox) {}
    bool waitCommand(std::int32_t timeoutMs, std::int32_t& command) override {
        return m_pShell->receiveTimeout(m_mailbox, &command, static_cast<std::uint32_t>(timeoutMs));
    }
    void sleep(std::int32_t ms) override { m_pShell->sleep(static_cast<std::uint32_t>(ms)); }
    void setLed(int led, bool on) override { zeb::hw::ledSetState(led, on); }
    void toggleLed(int led) override { zeb::hw::ledToggle(led); }

private:
    zeb::hw::IOsShell* m_pShell;
    OSH_Mailbox m_mailbox;
};

} // namespace

LedPattern::LedPattern(bool quick)
    : m_period(quick ? 167 : 1000), m_flashInterval(quick ? 0 : 60), m_flashCount(quick ? 0 : 16) {}

void LedPattern::normal(std::int32_t period, ILedIo& io) {
    m_period = period;
    m_flashInterval = 0;
    io.setLed(kLed0, false);
    io.setLed(kLed1, false);
    m_countdownLed0 = 0;
    m_countdownLed1 = 0;
    m_enabled = true;
}

void LedPattern::apply(std::int32_t command, ILedIo& io) {
    switch (command) {
    case 0:
        m_period = 1000;
        m_flashInterval = 60;
        m_flashCount = 16;
        io.setLed(kLed0, false);
        io.setLed(kLed1, false);
        m_countdownLed0 = 0;
        m_countdownLed1 = 0;
        break;
    case 1:
        normal(1000, io);
        break;
    case 2:
        if (m_enabled) {
            io.setLed(kLed1, true);
            m_countdownLed1 = kIndicationCycles;
            m_period = 60;
            m_flashInterval = 0;
        }
        break;
    case 3:
        if (m_enabled) {
            io.setLed(kLed0, true);
            m_countdownLed0 = kIndicationCycles;
            m_period = 60;
            m_flashInterval = 0;
        }
        break;
    case 4:
        normal(167, io);
        break;
    case 5:
        normal(50, io);
        break;
    default:
        break;
    }
}

void LedPattern::run(ILedIo& io) {
    io.setLed(kLed0, false);
    io.setLed(kLed1, false);
    for (;;) {
        io.setLed(kHeartbeat, false);
        std::int32_t command = 0;
        if (io.waitCommand(m_period, command)) {
            // A command ends the off phase at once.
            apply(command, io);
            continue;
        }
        io.setLed(kHeartbeat, true);
        if (m_flashInterval == 0) {
            io.sleep(m_period);
        } else {
            for (std::int32_t i = 0; i < m_flashCount; ++i) {
                io.sleep(m_flashInterval);
                io.toggleLed(kHeartbeat);
            }
        }
        if (m_countdownLed1 != 0 && --m_countdownLed1 == 0 && m_countdownLed0 == 0) {
            apply(1, io);
        }
        if (m_countdownLed0 != 0 && --m_countdownLed0 == 0 && m_countdownLed1 == 0) {
            apply(1, io);
        }
    }
}

Led::Led(bool quick)
    : Task(nullptr, zeb::exception::GlobalSafetyActuationConfigurationProvider::instance().getConfiguration(),
           &zeb::hw::OsShell::instance()),
      m_pattern(quick) {
    osShell()->createMailbox(m_mailbox, sizeof(std::int32_t), kMailboxSlots, "LedMbx");
    registerTask(static_cast<std::uint32_t>(
        osShell()->createProcess("LedProcess", &Task::taskEntry, kPriority, kStackSize, this)));
}

void Led::run() {
    OsLedIo io(osShell(), m_mailbox);
    m_pattern.run(io);
}

void Led::command(std::int32_t command) {
    osShell()->send(m_mailbox, &command);
}

} // namespace zeb::thread
