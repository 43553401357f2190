#pragma once

#include <atomic>
#include <cstdint>

// The application's receiver of key functions: (key function, released, panel number).
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    virtual void keyFunction(std::int32_t function, bool released, std::int32_t panelNumber) = 0;
};

// The node's key map: turns key codes of the panels into key functions for the application's
// key handler, and LED ids into LED codes. The key and LED tables come with the panel layer;
// this form has none, so every key entry passes nothing on and every LED lookup fails. The
// start-up sets its started flag once the node runs.
class IKeyMap {
public:
    explicit IKeyMap(IKeyHandler& handler) : m_handler(handler) {}
    virtual ~IKeyMap() = default;

    // Key entries of a panel's decoder, operator panel or MU keys.
    virtual void decoderKey(std::int32_t keyCode, bool released, std::int32_t panelNumber);
    virtual void panelKey(std::int32_t keyCode, bool released, std::int32_t panelNumber);
    virtual void muKey(std::int32_t keyCode, bool released, std::int32_t panelNumber);
    // The LED code of an LED id on a panel; false when the panel's table has none.
    virtual bool ledCode(std::int32_t ledId, std::int32_t& code, std::int32_t panelNumber) const;

    void setStarted() { m_started.store(true); }
    bool isStarted() const { return m_started.load(); }
    IKeyHandler& keyHandler() const { return m_handler; }

private:
    IKeyHandler& m_handler;
    std::atomic<bool> m_started{false};
};

// A key handler for nodes without operator keys: ignores every key.
class IgnoringKeyHandler : public IKeyHandler {
public:
    void keyFunction(std::int32_t, bool, std::int32_t) override {}
};
