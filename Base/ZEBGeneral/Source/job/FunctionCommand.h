#pragma once

#include <functional>

#include "Base/ZEBBasic/Source/memory/SmallObject.h"
#include "Base/ZEBGeneral/Source/event/CommandEvent.h"

namespace zeb::events {

// A plain function as a command, for running a piece of work in a context's thread.
class FunctionCommand : public ICommand, public zeb::memory::SmallObject<512> {
public:
    explicit FunctionCommand(std::function<void()> function) : m_function(std::move(function)) {}
    bool canExecute() override { return true; }
    void execute() override {
        if (m_function) {
            m_function();
        }
    }
    IAsynchCompletionToken* getCompletionToken() override { return nullptr; }

private:
    std::function<void()> m_function;
};

} // namespace zeb::events
