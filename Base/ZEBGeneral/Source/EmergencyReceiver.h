#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// Receives the CANopen emergencies of the hardware units it is subscribed to. Decoding them
// comes with the CANopen layer; this form keeps the subscriptions the start-up makes, so
// that the units are known once it does, and receives nothing.
class EmergencyReceiver {
public:
    EmergencyReceiver() = default;
    // A unit subscribed twice is kept once.
    void subscribe(std::int32_t hwUnit);
    std::vector<std::int32_t> subscribedUnits() const;
    bool isReceiving() const { return false; }

    // The receiver the start-up made; none before.
    static EmergencyReceiver* nodeReceiver();
    static void setNodeReceiver(EmergencyReceiver* receiver);

private:
    mutable std::mutex m_mutex;
    std::vector<std::int32_t> m_units;
};
