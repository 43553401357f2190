#pragma once

#include <atomic>

class IMailDataExtract;

namespace zeb::autolog {

// Makes the automatic log in its service form, for a node on the network. The log group
// comes with the log layer; until then the factory keeps the mail data extract it was
// given and logs nothing.
class AutoLogServiceFactory {
public:
    static AutoLogServiceFactory& instance();

    // Once: a second creation is an assertion ("Auto log service already created"). 0.
    int create(IMailDataExtract* extract);
    bool isCreated() const { return m_created.load(); }
    IMailDataExtract* extract() const { return m_extract.load(); }
    bool isAvailable() const { return false; }

    void resetForTest();

private:
    AutoLogServiceFactory() = default;
    std::atomic<bool> m_created{false};
    std::atomic<IMailDataExtract*> m_extract{nullptr};
};

} // namespace zeb::autolog
