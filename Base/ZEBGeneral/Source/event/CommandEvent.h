#pragma once

// Work that must run in the thread of a particular active context, posted there as an event.

#include <cstdint>
#include <memory>

#include "Base/ZEBGeneral/Source/event/Event.h"
#include "Base/ZEBGeneral/Source/event/IAsynchCompletionToken.h"
#include "Base/ZEBGeneral/Source/event/IEventDispatcher.h"

namespace zeb::events {

class ICommand {
public:
    virtual ~ICommand() = default;
    // False: the receiver skips the command and reports no completion.
    virtual bool canExecute() = 0;
    // Runs in the receiving context's thread.
    virtual void execute() = 0;
    // The subject of the completion report; may be null.
    virtual IAsynchCompletionToken* getCompletionToken() = 0;
};

// Carries a command to a context. Never leaves the process.
class CommandEvent : public Event {
public:
    // Priority 2, message id 0; the event shares ownership of the command. Asserts the command
    // not null ("spCmd.get()").
    CommandEvent(const std::shared_ptr<ICommand>& spCmd, IEventDispatcher* pCompletionDispatcher);
    // The event only refers to the command: its creator keeps it alive until the event has
    // been handled. Asserts the command not null ("pCmd").
    CommandEvent(std::int32_t priority, std::int32_t eventId, ICommand* pCmd,
                 IEventDispatcher* pCompletionDispatcher);
    // Shares the command (one more reference).
    CommandEvent(const CommandEvent& other) = default;
    ~CommandEvent() override = default;

    ZEB_EVENT_CHAIN(CommandEvent, Event)

    const std::shared_ptr<ICommand>& getCommand() const { return m_spCommand; }
    IEventDispatcher* getCompletionDispatcher() const { return m_pCompletionDispatcher; }

    // What a receiver does with the event in its own thread: executes the command when it
    // can, then reports a CompletionEvent (this event's priority and id, the command's token)
    // to the completion dispatcher when there is one. An exception of execute passes on
    // before anything is reported.
    void executeCommand() const;

private:
    std::shared_ptr<ICommand> m_spCommand;
    IEventDispatcher* m_pCompletionDispatcher;
};

} // namespace zeb::events
