#pragma once
// The engine log: info, warning and error lines per channel ("flow", "crowd", "prefs" ...), written
// through spdlog to stderr and to the log file. Listeners see every warning and error (the trace
// records them; tests count them).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel
{
    Info,
    Warning,
    Error
};

class Log
{
public:
    using Listener = std::function<void(LogLevel, std::string_view channel, std::string_view message)>;

    static void Info(std::string_view channel, std::string_view message);
    static void Warning(std::string_view channel, std::string_view message);
    static void Error(std::string_view channel, std::string_view message);
    static void Write(LogLevel level, std::string_view channel, std::string_view message);

    // Adds a file sink next to stderr. The game's own log folder is created (createFolder); a file
    // the user named must be in a folder that exists. Returns the reason it cannot be opened, empty
    // on success.
    static std::string OpenFile(const std::string& path, bool createFolder);
    // Quiet mode keeps info lines off stderr (tests, benchmarks); warnings and errors still show.
    static void SetQuiet(bool quiet);

    // Returns an id for RemoveListener. Listeners are called for warnings and errors only.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static int WarningCount();
    static int ErrorCount();
    static void ResetCounts();
};

const char* ToString(LogLevel level);

} // namespace engine
