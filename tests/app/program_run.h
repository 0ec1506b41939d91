#pragma once
// Runs the real program the way scripted end-to-end runs do, and reads back what it left.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace programtest {

namespace fs = std::filesystem;

struct RunResult
{
    int exitCode;
    std::string output;   // stdout and stderr
    bool started = false; // false when the shell could not be started at all
};

// Runs a shell command line, stdout and stderr together.
inline RunResult RunCommand(const std::string& command)
{
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    run.started = true;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// `env`: words put before the program on the command line, e.g. "env -u DISPLAY".
inline RunResult RunGame(const std::string& args, const std::string& env = {})
{
    std::string command =
        (env.empty() ? "" : env + " ") + std::string(SANDMARCH_BINARY) + " " + args + " 2>&1";
    return RunCommand(command);
}

// Starts a program in the background with its output thrown away; the caller waits for it or kills
// it. Returns its process id, or -1 when it could not be started.
inline pid_t SpawnQuietly(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

inline std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own for one test, removed with everything in it.
struct TempDir
{
    fs::path path;
    explicit TempDir(const std::string& prefix = "sandmarch-app-")
    {
        path = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

} // namespace programtest
