#include "tests/support/ChildNode.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace zeb::test {

ChildNode::ChildNode(const std::vector<std::string>& environment, const std::string& gtestFilter, Match match)
    : m_match(match) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return;
    }
    // Everything the child needs is prepared before fork: only exec follows it.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string a1 = "1", a2 = "-cannet", a3 = "1", a4 = "--gtest_filter=" + gtestFilter;
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[1]);
        close(out[0]);
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
}

ChildNode::~ChildNode() {
    if (m_toChild >= 0) {
        close(m_toChild);
    }
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fromChild >= 0) {
        close(m_fromChild);
    }
}

void ChildNode::command(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(m_toChild, text.data(), text.size());
}

bool ChildNode::matches(const std::string& line, const std::string& text) const {
    return m_match == Match::WholeLine ? line == text : line.find(text) != std::string::npos;
}

bool ChildNode::waitFor(const std::string& text, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        for (std::size_t nl; (nl = m_buffer.find('\n')) != std::string::npos;) {
            const std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            m_seen += line + "\n";
            if (matches(line, text)) {
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{m_fromChild, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[512];
        const ssize_t n = read(m_fromChild, chunk, sizeof(chunk));
        if (n <= 0) {
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

int ChildNode::finish(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // No signal tells the parent of the child's end short of SIGCHLD, which the test
        // program does not own: a short poll, bounded above.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

} // namespace zeb::test
