#include "Base/ZEBGeneral/Source/event/CommandEvent.h"

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/event/CompletionEvent.h"

namespace zeb::events {

namespace {
// Ownership stays with the creator of a command passed by plain pointer.
void keepCommand(ICommand*) {}

std::shared_ptr<ICommand> checkedShared(const std::shared_ptr<ICommand>& spCmd) {
    zeb::assert::assertNotNull(spCmd.get(), "spCmd.get()", __FILE__, __LINE__);
    return spCmd;
}

std::shared_ptr<ICommand> checkedPlain(ICommand* pCmd) {
    zeb::assert::assertNotNull(pCmd, "pCmd", __FILE__, __LINE__);
    return std::shared_ptr<ICommand>(pCmd, &keepCommand);
}
} // namespace

CommandEvent::CommandEvent(const std::shared_ptr<ICommand>& spCmd, IEventDispatcher* pCompletionDispatcher)
    : Event(2, 0), m_spCommand(checkedShared(spCmd)), m_pCompletionDispatcher(pCompletionDispatcher) {}

CommandEvent::CommandEvent(std::int32_t priority, std::int32_t eventId, ICommand* pCmd,
                           IEventDispatcher* pCompletionDispatcher)
    : Event(priority, eventId), m_spCommand(checkedPlain(pCmd)),
      m_pCompletionDispatcher(pCompletionDispatcher) {}

void CommandEvent::executeCommand() const {
    if (!m_spCommand->canExecute()) {
        return;
    }
    m_spCommand->execute();
    if (m_pCompletionDispatcher != nullptr) {
        m_pCompletionDispatcher->dispatch(
            EventPtr(new CompletionEvent(priority(), eventId(), m_spCommand->getCompletionToken())));
    }
}

} // namespace zeb::events
