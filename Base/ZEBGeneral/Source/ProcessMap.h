#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

class ZEBText;

// The text that stands for every unknown process name.
class NoName : public ZEBString {
public:
    // The one shared instance, created on first use under the singleton lock.
    static const NoName& instance();

private:
    NoName();
};

// One process id of the system: the kind of node that runs it, its name and its role.
class ProcessMapEntry {
public:
    ProcessMapEntry();
    ProcessMapEntry(std::int32_t processId, std::int32_t nodeKind, const char* name);
    ProcessMapEntry(std::int32_t processId, std::int32_t nodeKind, const char* name, std::int32_t role);

    std::int32_t processId() const { return m_processId; }
    std::int32_t nodeKind() const { return m_nodeKind; }
    const ZEBString& name() const { return *m_name; }
    std::int32_t role() const { return m_role; }

private:
    std::int32_t m_processId = 0;
    std::int32_t m_nodeKind = 0;
    // Made once per entry and kept for the life of the program: names are handed out by
    // reference to any thread.
    const ZEBString* m_name;
    std::int32_t m_role = -1;
};

// The node-wide directory of process ids. Filled during start-up before any process thread
// runs and only read afterwards, so it carries no lock.
class ProcessMap {
public:
    static constexpr int kCapacity = 256;

    static ProcessMap* instance();

    virtual bool printTo(ZEBText& sink);
    virtual void print();
    virtual ProcessIdent identOf(std::int32_t role, std::int32_t module);
    virtual std::int32_t processIdOf(std::int32_t role, std::int32_t nodeKind);
    virtual std::int32_t roleOf(std::int32_t processId);
    // The kind of node that runs the process; -1 for an unknown id.
    virtual std::int32_t nodeKindOf(std::int32_t processId);
    virtual std::int32_t processIdOf(std::int32_t role);
    virtual const ZEBString& nameOf(const ProcessIdent& ident);
    virtual std::int32_t nodeNumberOf(const ProcessIdent& ident);
    virtual std::int32_t countOwnKind();
    virtual bool isOwnProcess(std::int32_t processId, std::int32_t hardwareUnit);
    virtual bool isKnown(std::int32_t processId, std::int32_t hardwareUnit);
    virtual void add(const ProcessMapEntry& entry);

    int count() const;
    // Test support: forgets every entry.
    void resetForTest();

private:
    ProcessMap();
    ~ProcessMap() = default;

    bool find(std::int32_t processId, ProcessMapEntry& out) const;
    // "%d %d %d %s" of one entry.
    static void line(const ProcessMapEntry& entry, char* buffer, int size);

    ZEBMap<std::int32_t, ProcessMapEntry> m_entries;
};

// Keeps the process map alive for members that need it before their own construction.
struct ProcessMapHolder {
    ProcessMapHolder() { ProcessMap::instance(); }
};
