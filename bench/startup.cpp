// Start-up to the first mapped window under Xvfb: the program against a bare Qt 6 window program
// (bench/bareqtwindow), started in turns, each run in a fresh runtime folder with the same home.
// "ratio" is the program's median time over the bare program's; the goal is at most 1.5.
// The X server is started here (display :ZL_BENCH_DISPLAY, 77 unless set).
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Each program start is timed by watching the X server's root window from a second connection, so
// the programs need no hooks of their own. BM_StartupToFirstWindow builds the whole environment
// for a run, and XServer spawns the program with it, waits for a map event, then kills and reaps
// the process. One XServer serves all the runs, so events left by one run have to be drained
// before the next starts. Its connection must be checked before timeToFirstWindow, which uses it
// unchecked.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

fs::path freshFolder(const std::string& name)
{
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// The pointer arrays borrow the strings of args and env and end in a null, as posix_spawn
// requires. There is no PATH search, so args[0] must be a path, and the child gets only the
// variables in env.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

void end(pid_t pid)
{
    // A failed spawn gives -1, and kill(-1) would signal every process this user may signal; 0
    // would hit the own process group.
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // Waiting reaps the killed child, which would otherwise stay a zombie until the benchmark
    // exits.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

class XServer {
public:
    XServer()
    {
        const char* number = std::getenv("ZL_BENCH_DISPLAY");
        display = std::string(":") + (number ? number : "77");
        m_pid = spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
        // The server needs time before it accepts connections: 200 tries with 50 ms pauses allow
        // about 10 s. xcb_connect returns an object even on failure, so a failed one must also be
        // disconnected.
        for (int i = 0; i < 200 && !connection; ++i) {
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            if (xcb_connection_has_error(c) == 0)
                connection = c;
            else {
                xcb_disconnect(c);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (!connection)
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // This mask reports changes to direct children of the root, which is where top-level
        // windows appear.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        // Requests are buffered; without the flush a program could map its window before the
        // server knows of the selection.
        xcb_flush(connection);
    }
    ~XServer()
    {
        if (connection)
            xcb_disconnect(connection);
        end(m_pid);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Seconds from the start of the program to the first window it maps; negative when none
    // appears within 20 s.
    double timeToFirstWindow(const std::string& program, const std::vector<std::string>& env)
    {
        // A map event left from the previous run would otherwise end this one at once.
        while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
            std::free(stale);
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({program}, env);
        double seconds = -1;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (seconds < 0 && pid > 0 && Clock::now() - start < std::chrono::seconds(20)) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            // The queue is asked before the socket, because events xcb has already read no longer
            // wake poll. The 100 ms limit lets the loop recheck its deadline.
            if (!event) {
                ::poll(&fd, 1, 100);
                continue;
            }
            // The top bit marks events sent by another client: 147 & 0x7f is 19, a map event all
            // the same.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::free(event);
        }
        end(pid);
        return seconds;
    }

    std::string display;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

private:
    pid_t m_pid = -1;
};

// Takes a copy, so sorting leaves the caller's order alone. Of 15 values it picks index 7, the
// middle one; an even count gives the upper of the two middle ones.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupToFirstWindow(benchmark::State& state)
{
    static XServer server;
    if (!server.connection) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const fs::path home = freshFolder("zlbench-home");
    auto environment = [&](const fs::path& runtime) {
        return std::vector<std::string>{"DISPLAY=" + server.display,
                                        "QT_QPA_PLATFORM=xcb",
                                        "HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_DATA_HOME=" + (home / "data").string(),
                                        "XDG_CACHE_HOME=" + (home / "cache").string(),
                                        "XDG_RUNTIME_DIR=" + runtime.string(),
                                        "PATH=/usr/bin:/bin"};
    };
    auto run = [&](const char* program) {
        const fs::path runtime = freshFolder("zlbench-runtime");
        const double s = server.timeToFirstWindow(program, environment(runtime));
        std::error_code ec;
        fs::remove_all(runtime, ec);
        return s;
    };
    // The first start makes the program's folders; the measured ones find them made.
    run(ZL_PROGRAM);
    std::vector<double> program, bare;
    for (auto _ : state) {
        const double p = run(ZL_PROGRAM);
        const double b = run(ZL_BARE_QT_WINDOW);
        // Times are stored only in pairs, so both medians cover the same rounds.
        if (p < 0 || b < 0) {
            state.SkipWithError("no window appeared");
            break;
        }
        program.push_back(p);
        bare.push_back(b);
        // Only the program's time is reported as the iteration's; the bare run shows up in the
        // counters alone.
        state.SetIterationTime(p);
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    state.counters["program_ms"] = median(program) * 1e3;
    state.counters["bare_qt_ms"] = median(bare) * 1e3;
    state.counters["ratio"] = median(bare) > 0 ? median(program) / median(bare) : 0;
}

}

BENCHMARK(BM_StartupToFirstWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
