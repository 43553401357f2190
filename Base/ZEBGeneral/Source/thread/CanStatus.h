#pragma once

#include <cstdint>

#include "Base/ZEBGeneral/Source/Task.h"

class DDCanDevice;

// Reports the controller status of one CAN net on the console. The net driver creates one
// for its net right after itself; the task starts with the node's other processes.
class CanStatus : public Task {
public:
    static constexpr int kPriorityBase = 6;
    static constexpr int kStackSize = 8192;

    CanStatus(std::uint16_t netNumber, DDCanDevice& device);

    void run() override;

    std::uint16_t netNumber() const { return m_netNumber; }

private:
    std::uint16_t m_netNumber;
    DDCanDevice& m_device;
};
