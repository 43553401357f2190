// The start of a display-kind master and an application node on a net of their own: the time
// from starting the programs to "System started" on both, and each node's resident memory
// once it idles.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class Node {
public:
    Node(const std::string& program, const std::string& folder, const std::string& prefix) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            const int nothing = ::open("/dev/null", O_RDONLY); // no console input
            if (nothing >= 0) {
                ::dup2(nothing, 0);
            }
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            if (::chdir(folder.c_str()) != 0) {
                ::_exit(126);
            }
            ::setenv("ZEB_CAN_NET_PREFIX", prefix.c_str(), 1);
            ::execl(program.c_str(), program.c_str(), "0", "-cannet", "1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~Node() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    void collect(int ms) {
        pollfd p{m_fd, POLLIN, 0};
        if (m_fd >= 0 && ::poll(&p, 1, ms) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                m_output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    bool started() const { return m_output.find("System started") != std::string::npos; }
    // VmRSS in kiB; 0 when it cannot be read.
    long residentKiB() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::strtol(line.c_str() + 6, nullptr, 10);
            }
        }
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
};

std::string binDir() {
    if (const char* dir = std::getenv("ZEB_BIN_DIR")) {
        return dir;
    }
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

void BM_PairStartToSystemStarted(benchmark::State& state) {
    const std::string bin = binDir();
    int run = 0;
    double masterKiB = 0;
    double slaveKiB = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/startup-bench-XXXXXX";
        const std::string folder = ::mkdtemp(pattern);
        std::filesystem::create_directories(folder + "/DI_1");
        std::filesystem::create_directories(folder + "/BO_1");
        {
            std::ofstream sysconf(folder + "/DI_1/SYSCONF.TXT", std::ios::binary);
            sysconf << "DISP_1 1 1\r\nBOOM_1 1 1\r\n";
        }
        const std::string prefix = "bench" + std::to_string(::getpid()) + "_" + std::to_string(run++) + "_";
        const auto start = Clock::now();
        Node master(bin + "/dispnode", folder, prefix);
        Node slave(bin + "/kestrum", folder, prefix);
        const auto deadline = start + std::chrono::seconds(30);
        while (!(master.started() && slave.started()) && Clock::now() < deadline) {
            master.collect(5);
            slave.collect(5);
        }
        const auto end = Clock::now();
        if (!(master.started() && slave.started())) {
            state.SkipWithError("the pair did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Idle for a moment, then look at the resident sets.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        masterKiB = static_cast<double>(master.residentKiB());
        slaveKiB = static_cast<double>(slave.residentKiB());
        std::filesystem::remove_all(folder);
    }
    state.counters["master_rss_MiB"] = masterKiB / 1024.0;
    state.counters["app_rss_MiB"] = slaveKiB / 1024.0;
}

BENCHMARK(BM_PairStartToSystemStarted)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
