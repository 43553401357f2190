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

// On the child's side: one line of its report to the parent test, written whole and at once
// even when several threads report.
void say(const std::string& line);

// A node program (kestrum, dispnode, ...) of the build, started in a folder of its own with
// its standard output and error collected from a pipe. Its standard input is a pipe the test
// writes to, or a terminal device the test opened (the program then runs in a session of its
// own with that terminal as its controlling one). Killed when this object goes.
class NodeProcess {
public:
    // program: a file name in ZEB_BIN_DIR; environment: "NAME=value" entries that replace or
    // add to this process's own; terminalPath: empty for a pipe.
    NodeProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& folder, const std::vector<std::string>& environment,
                const std::string& terminalPath = "");
    ~NodeProcess();
    NodeProcess(const NodeProcess&) = delete;
    NodeProcess& operator=(const NodeProcess&) = delete;

    // The build's program folder (ZEB_BIN_DIR, absolute).
    static std::string binDirectory();
    static bool programExists(const std::string& program);

    bool started() const { return m_pid > 0 && m_fromChild >= 0; }
    // Into the input pipe; false without one or when the write failed.
    bool write(const std::string& bytes);
    void closeInput();
    // Collects output until done(output so far) holds, the output ends or the bound passes.
    template <class Done> bool waitUntil(Done done, std::chrono::milliseconds bound) {
        const auto end = std::chrono::steady_clock::now() + bound;
        for (;;) {
            if (done(m_output)) {
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !collect(static_cast<int>(left.count()))) {
                return done(m_output);
            }
        }
    }
    bool waitFor(const std::string& text, std::chrono::milliseconds bound) {
        return waitUntil([&](const std::string& out) { return out.find(text) != std::string::npos; }, bound);
    }
    const std::string& output() const { return m_output; }
    // The program closed its output (as it does when it ends) and all of it has been read.
    bool outputEnded() const { return m_fromChild < 0; }
    // Whether the program still runs (it has not ended or been reaped).
    bool running();
    // How the program ended ("exit 3", "signal 9"), or "running", for failure messages.
    std::string endText();
    // Sends the signal and waits for the end: the raw wait status, or -1 when the program
    // did not end within the bound.
    int signalAndWait(int signal, std::chrono::milliseconds bound);

private:
    // Reads what is there, waiting at most ms for the first bytes; false at the end of the
    // output or when nothing came.
    bool collect(int ms);
    // Reaps the program if it has ended; keeps how it ended.
    bool reapIfEnded();

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_output;
    std::string m_endText = "running";
};

} // namespace zeb::test
