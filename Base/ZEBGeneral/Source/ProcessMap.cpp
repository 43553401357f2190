#include "Base/ZEBGeneral/Source/ProcessMap.h"

#include <atomic>
#include <cstdio>

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ConsolePrint.h"
#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBGeneral/Source/OwnNode.h"

namespace {
std::atomic<NoName*> s_noName{nullptr};
std::atomic<ProcessMap*> s_processMap{nullptr};
} // namespace

NoName::NoName() : ZEBString("NoName") {}

const NoName& NoName::instance() {
    return createOnce(s_noName, [] { return new NoName(); });
}

ProcessMapEntry::ProcessMapEntry() : m_name(&NoName::instance()) {}

ProcessMapEntry::ProcessMapEntry(std::int32_t processId, std::int32_t nodeKind, const char* name)
    : ProcessMapEntry(processId, nodeKind, name, -1) {}

ProcessMapEntry::ProcessMapEntry(std::int32_t processId, std::int32_t nodeKind, const char* name,
                                 std::int32_t role)
    : m_processId(processId), m_nodeKind(nodeKind),
      m_name(name != nullptr ? new ZEBString(name) : &NoName::instance()), m_role(role) {}

ProcessMap* ProcessMap::instance() {
    return &createOnce(s_processMap, [] { return new ProcessMap(); });
}

ProcessMap::ProcessMap() : m_entries(kCapacity) {}

int ProcessMap::count() const {
    return m_entries.count();
}

void ProcessMap::resetForTest() {
    m_entries.clear();
}

bool ProcessMap::find(std::int32_t processId, ProcessMapEntry& out) const {
    return m_entries.find(processId, out);
}

void ProcessMap::line(const ProcessMapEntry& entry, char* buffer, int size) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%d %d %d %s", static_cast<int>(entry.processId()),
                  static_cast<int>(entry.nodeKind()), static_cast<int>(entry.role()), entry.name().text());
}

bool ProcessMap::printTo(ZEBText& sink) {
    char buffer[160];
    for (int i = 0; i < m_entries.count(); ++i) {
        line(m_entries.valueAt(i), buffer, sizeof buffer);
        if (!sink.writeText(buffer, true)) {
            return false;
        }
    }
    return true;
}

void ProcessMap::print() {
    char buffer[160];
    for (int i = 0; i < m_entries.count(); ++i) {
        line(m_entries.valueAt(i), buffer, sizeof buffer);
        zeb::consolePrintf("%s\n", buffer);
    }
}

ProcessIdent ProcessMap::identOf(std::int32_t role, std::int32_t module) {
    return ProcessIdent(processIdOf(role, nodeKindOfModule(module)), 0, nodeNumberOfModule(module));
}

std::int32_t ProcessMap::processIdOf(std::int32_t role, std::int32_t nodeKind) {
    if (role == -1) {
        ZEB_ASSERT_FAILED();
        return -3;
    }
    for (int i = 0; i < m_entries.count(); ++i) {
        const ProcessMapEntry& entry = m_entries.valueAt(i);
        if (entry.role() == role && entry.nodeKind() == nodeKind) {
            return entry.processId();
        }
    }
    return -2;
}

std::int32_t ProcessMap::roleOf(std::int32_t processId) {
    if (processId == -3) {
        ZEB_ASSERT_FAILED();
        return -1;
    }
    ProcessMapEntry entry;
    return find(processId, entry) ? entry.role() : -1;
}

std::int32_t ProcessMap::nodeKindOf(std::int32_t processId) {
    ProcessMapEntry entry;
    return find(processId, entry) ? entry.nodeKind() : -1;
}

std::int32_t ProcessMap::processIdOf(std::int32_t role) {
    return processIdOf(role, ownNodeKind());
}

const ZEBString& ProcessMap::nameOf(const ProcessIdent& ident) {
    ProcessMapEntry entry;
    return find(ident.processId(), entry) ? entry.name() : NoName::instance();
}

std::int32_t ProcessMap::nodeNumberOf(const ProcessIdent& ident) {
    ProcessMapEntry entry;
    if (!find(ident.processId(), entry)) {
        return -1;
    }
    return ::nodeNumberOf(entry.nodeKind(), ident.hardwareUnit());
}

std::int32_t ProcessMap::countOwnKind() {
    const std::int32_t own = ownNodeKind();
    std::int32_t n = 0;
    for (int i = 0; i < m_entries.count(); ++i) {
        if (m_entries.valueAt(i).nodeKind() == own) {
            ++n;
        }
    }
    return n;
}

bool ProcessMap::isOwnProcess(std::int32_t processId, std::int32_t hardwareUnit) {
    if (hardwareUnit != ownNodeNumber()) {
        return false;
    }
    ProcessMapEntry entry;
    return find(processId, entry) && entry.nodeKind() == ownNodeKind();
}

bool ProcessMap::isKnown(std::int32_t processId, std::int32_t hardwareUnit) {
    ProcessMapEntry entry;
    return find(processId, entry) && hardwareUnit >= -2 && hardwareUnit <= 7;
}

void ProcessMap::add(const ProcessMapEntry& entry) {
    ProcessMapEntry existing;
    if (find(entry.processId(), existing)) {
        ZEB_ASSERT_VALUE(entry.processId());
        return;
    }
    if (m_entries.count() >= kCapacity) {
        ZEB_ASSERT_FAILED();
        return;
    }
    m_entries.insert(entry.processId(), entry);
}
