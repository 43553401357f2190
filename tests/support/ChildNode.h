#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zeb::test {

// A second copy of the running test program, started as node 1 of the simulated net
// ("1 -cannet 1") and restricted to one test, which plays the peer node. The child takes
// commands on its standard input and reports on its standard output; it is killed when
// this object goes unless finish() saw it end.
class ChildNode {
public:
    // How an output line must relate to the awaited text.
    enum class Match { WholeLine, Contains };

    // environment: "NAME=value" entries added to this process's own environment.
    ChildNode(const std::vector<std::string>& environment, const std::string& gtestFilter, Match match);
    ~ChildNode();
    ChildNode(const ChildNode&) = delete;
    ChildNode& operator=(const ChildNode&) = delete;

    bool started() const { return m_pid > 0; }
    void command(const std::string& line);
    // Waits for a matching output line; false at the bound or at the end of the output.
    bool waitFor(const std::string& text, std::chrono::milliseconds bound = std::chrono::seconds(20));
    // The exit code, or -1 when the child did not end within the bound.
    int finish(std::chrono::milliseconds bound = std::chrono::seconds(10));
    // Every line read so far, for failure messages.
    const std::string& seen() const { return m_seen; }

private:
    bool matches(const std::string& line, const std::string& text) const;

    Match m_match;
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    bool m_reaped = false;
    std::string m_buffer;
    std::string m_seen;
};

} // namespace zeb::test
