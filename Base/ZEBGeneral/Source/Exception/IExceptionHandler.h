#pragma once

#include <exception>

namespace zeb::exception {

class ThreadInfo;

// Receives what leaves the body of a protected process or task. Must not throw.
class IExceptionHandler {
public:
    virtual ~IExceptionHandler() = default;
    virtual void handleException(const ThreadInfo& threadInfo, const std::exception& exception) = 0;
    virtual void handleUnknownException(const ThreadInfo& threadInfo) = 0;
};

} // namespace zeb::exception
