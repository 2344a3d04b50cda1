#include "support/externaltool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>

extern char** environ;

namespace testsupport {

ToolRun runTool(const std::vector<std::string>& arguments)
{
    ToolRun run;
    int pipeEnds[2];
    if (arguments.empty() || pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            run.output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

ProbedAudio probeAudio(const std::filesystem::path& file)
{
    const ToolRun run = runTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                 "stream=codec_name,sample_rate,channels,duration_ts", "-of",
                                 "default=noprint_wrappers=1", file.string()});
    ProbedAudio probed;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name")
            probed.codec = value;
        else if (key == "sample_rate")
            probed.rate = std::atoi(value.c_str());
        else if (key == "channels")
            probed.channels = std::atoi(value.c_str());
        else if (key == "duration_ts")
            probed.frames = std::atoll(value.c_str());
    }
    return probed;
}

void makeToneWav(const std::filesystem::path& file, double seconds, int rate, double leftHz, double rightHz)
{
    const std::string length = std::to_string(seconds);
    std::vector<std::string> args = {"sox",   "-n",   "-r",   std::to_string(rate),  "-b", "16", file.string(),
                                     "synth", length, "sine", std::to_string(leftHz)};
    if (rightHz != 0) {
        args.push_back("sine");
        args.push_back(std::to_string(rightHz));
        args.insert(args.begin() + 4, {"-c", "2"});
    }
    args.insert(args.end(), {"vol", "0.5"});
    runTool(args);
}

double bandLevel(const std::filesystem::path& file, double hz)
{
    // sox decodes the file; the tone's amplitude is its correlation with a sine and a cosine.
    const int rate = std::atoi(runTool({"sox", "--i", "-r", file.string()}).output.c_str());
    const ToolRun run =
        runTool({"sox", file.string(), "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-"});
    const size_t count = run.output.size() / sizeof(float);
    if (count == 0 || rate <= 0)
        return 0;
    double in = 0, quad = 0;
    for (size_t i = 0; i < count; ++i) {
        float v;
        std::memcpy(&v, run.output.data() + i * sizeof(float), sizeof v);
        const double phase = 2.0 * M_PI * hz * double(i) / rate;
        in += v * std::sin(phase);
        quad += v * std::cos(phase);
    }
    const double amplitude = 2.0 * std::sqrt(in * in + quad * quad) / double(count);
    return amplitude / std::sqrt(2.0);
}

}
