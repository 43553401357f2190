#include "Base/ZEBGeneral/Source/fsm/TraceEvent.h"

#include "Base/ZEBBasic/Source/memory/SmallObject.h"

namespace zeb::fsm {

using detail::eventDescription;
using detail::eventTypeName;
using detail::nameText;

const char* TraceKind::name(unsigned kind) {
    switch (kind) {
    case StateEnter:
        return "StateEnter";
    case StateEntered:
        return "StateEntered";
    case StateExit:
        return "StateExit";
    case StateExited:
        return "StateExited";
    case TransitionTriggered:
        return "TransitionTriggered";
    case TransitionFiring:
        return "TransitionFiring";
    case TransitionCompleted:
        return "TransitionCompleted";
    case ExecutingTransitionAction:
        return "ExecutingTransitionAction";
    case TransitionActionCompleted:
        return "TransitionActionCompleted";
    case EvaluatingGuard:
        return "EvaluatingGuard";
    case GuardEvaluated:
        return "GuardEvaluated";
    default:
        return "?";
    }
}

void* TraceEvent::operator new(std::size_t size, memory::IMemoryPool* pPool) {
    if (pPool == nullptr) {
        pPool = &memory::SharedPool<kBlockSize>::pool();
    }
    return memory::detail::allocateSmall(*pPool, size, kBlockSize);
}

void TraceEvent::operator delete(void* p, memory::IMemoryPool*) noexcept {
    memory::detail::releaseSmall(p);
}

void TraceEvent::operator delete(void* p) noexcept {
    memory::detail::releaseSmall(p);
}

namespace {
std::string& quoted(std::string& text, const IFsmElement* pElement) {
    return text.append(pElement != nullptr ? nameText(pElement->getName()) : "");
}
} // namespace

void detail::TransitionEvent::appendFromTo(std::string& text) const {
    text += "' from '";
    quoted(text, m_pSource);
    text += "' to '";
    quoted(text, m_pTarget);
}

void StateEnter::describe(std::string& text) const {
    text.append("Entering state '").append(elementName()) += "'.";
}
void StateEntered::describe(std::string& text) const {
    text.append("Entered state '").append(elementName()) += "'.";
}
void StateExit::describe(std::string& text) const {
    text.append("Exiting state '").append(elementName()) += "'.";
}
void StateExited::describe(std::string& text) const {
    text.append("Exited state '").append(elementName()) += "'.";
}

void TransitionTriggered::describe(std::string& text) const {
    text.append("Transition '").append(elementName()).append("' triggered by '");
    text += eventTypeName(getEvent());
    const char* description = eventDescription(getEvent());
    if (description != nullptr && *description != '\0') {
        text.append("' with description '").append(description);
    }
    text += "'.";
}

void TransitionFiring::describe(std::string& text) const {
    text.append("Firing '").append(elementName()).append("' from '");
    quoted(text, getSource()).append("' to '");
    quoted(text, getTarget()) += "'.";
}

void TransitionCompleted::describe(std::string& text) const {
    text.append("Transition '").append(elementName());
    appendFromTo(text);
    text += "' completed.";
}

void ExecutingTransitionAction::describe(std::string& text) const {
    text.append("Executing action of transition '").append(elementName());
    appendFromTo(text);
    text += "'.";
}

void TransitionActionCompleted::describe(std::string& text) const {
    text.append("Action of transition '").append(elementName());
    appendFromTo(text);
    text += "' completed.";
}

void EvaluatingGuard::describe(std::string& text) const {
    text.append("Evaluating guard '").append(elementName()).append("' of '").append(transitionName()) += "'.";
}

void GuardEvaluated::describe(std::string& text) const {
    text.append("Guard '")
        .append(elementName())
        .append("' of '")
        .append(transitionName())
        .append("' evaluated: ");
    text += m_result ? "true." : "false.";
}

} // namespace zeb::fsm
