#include "tests/support/ChildNode.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace zeb::test {

namespace {

std::string endTextOf(int status) {
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WTERMSIG(status));
}

} // namespace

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

void say(const std::string& line) {
    static std::mutex lineMutex;
    std::lock_guard<std::mutex> lock(lineMutex);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string NodeProcess::binDirectory() {
    const char* dir = std::getenv("ZEB_BIN_DIR");
    return std::filesystem::absolute(dir != nullptr ? dir : "bin").string();
}

bool NodeProcess::programExists(const std::string& program) {
    return std::filesystem::exists(binDirectory() + "/" + program);
}

NodeProcess::NodeProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const std::vector<std::string>& environment,
                         const std::string& terminalPath) {
    // Everything the child needs is made before the fork: after it, only system calls.
    const std::string path = binDirectory() + "/" + program;
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : environment) {
            replaced = replaced || own.rfind(name, 0) == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    int in[2] = {-1, -1};
    if (terminalPath.empty() && ::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        if (terminalPath.empty()) {
            ::dup2(in[0], STDIN_FILENO);
        } else {
            // A session of its own whose controlling terminal is the device, as a shell would
            // start it in the foreground.
            ::setsid();
            const int terminal = ::open(terminalPath.c_str(), O_RDWR);
            if (terminal < 0) {
                ::_exit(125);
            }
            ::ioctl(terminal, TIOCSCTTY, 0);
            ::dup2(terminal, STDIN_FILENO);
        }
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    m_fromChild = out[0];
    if (in[0] >= 0) {
        ::close(in[0]);
        m_toChild = in[1];
    }
}

NodeProcess::~NodeProcess() {
    closeInput();
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_fromChild >= 0) {
        ::close(m_fromChild);
    }
}

bool NodeProcess::write(const std::string& bytes) {
    if (m_toChild < 0) {
        return false;
    }
    // A program that has ended must fail the write, not end the test with SIGPIPE: the
    // signal is held back on this thread and a pending one taken away afterwards.
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_toChild, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!ok) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

void NodeProcess::closeInput() {
    if (m_toChild >= 0) {
        ::close(m_toChild);
        m_toChild = -1;
    }
}

bool NodeProcess::collect(int ms) {
    if (m_fromChild < 0) {
        return false;
    }
    pollfd p{m_fromChild, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t n = ::read(m_fromChild, chunk, sizeof chunk);
    if (n <= 0) {
        ::close(m_fromChild);
        m_fromChild = -1;
        return false;
    }
    m_output.append(chunk, static_cast<std::size_t>(n));
    return true;
}

int NodeProcess::signalAndWait(int signal, std::chrono::milliseconds bound) {
    if (m_pid <= 0) {
        return -1;
    }
    ::kill(m_pid, signal);
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_endText = endTextOf(status);
            return status;
        }
        // Only SIGCHLD would tell the end sooner, and the test program does not own it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool NodeProcess::reapIfEnded() {
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        m_endText = endTextOf(status);
        return true;
    }
    return false;
}

bool NodeProcess::running() {
    if (m_pid <= 0) {
        return false;
    }
    return !reapIfEnded();
}

std::string NodeProcess::endText() {
    reapIfEnded();
    return m_endText;
}

} // namespace zeb::test
