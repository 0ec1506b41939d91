#pragma once
// The engine log: debug, info, warning and error lines per channel, written through spdlog to
// stderr and to the log file. Each channel has its own level (`--log-level physics=debug`); a line
// under its channel's level is not written. Listeners see every warning and error whatever the
// levels (the trace records them; tests count them), so a quieter log never changes a trace.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

// One channel per engine area and per game subsystem; the name is what the log line and the
// trace show.
enum class LogChannel
{
    // The engine.
    Anim,
    Audio,
    Browser,
    Config,
    Haptics,
    I18n,
    Input,
    Physics,
    Platform,
    Prefs,
    Render,
    Routine,
    Scene,
    Trace,
    Ui,
    // The program, the game, its content and its tools.
    Ads,
    App,
    Autoplay,
    Carve,
    Content,
    Crowd,
    Economy,
    Enemies,
    Flow,
    Levels,
    Progress,
    Scenery,
    Showcase,
    Terrain,
    Count // not a channel: the number of them; keep it last
};
inline constexpr size_t kLogChannelCount = static_cast<size_t>(LogChannel::Count);

class Log
{
public:
    using Listener = std::function<void(LogLevel, std::string_view channel, std::string_view message)>;

    static void Debug(LogChannel channel, std::string_view message);
    static void Info(LogChannel channel, std::string_view message);
    static void Warning(LogChannel channel, std::string_view message);
    static void Error(LogChannel channel, std::string_view message);
    static void Write(LogLevel level, LogChannel channel, std::string_view message);

    // Whether a line of this level on this channel would be written: check it before building an
    // expensive debug message.
    static bool Enabled(LogChannel channel, LogLevel level);
    static void SetLevel(LogChannel channel, LogLevel level);
    static LogLevel GetLevel(LogChannel channel);
    // Every channel back to info.
    static void ResetLevels();
    // Reads "physics=debug,ads=warning" (a bare level sets every channel: "debug") and applies it.
    // Returns an empty string, or what is wrong; nothing is applied then.
    static std::string ApplyLevels(std::string_view settings);

    // Adds a file sink next to stderr. The game's own log folder is created (createFolder); a file
    // the user named must be in a folder that exists. Returns the reason it cannot be opened, empty
    // on success.
    static std::string OpenFile(const std::string& path, bool createFolder);
    // Quiet mode keeps debug and info lines off stderr (tests, benchmarks); warnings and errors
    // still show.
    static void SetQuiet(bool quiet);

    // Returns an id for RemoveListener. Listeners are called for warnings and errors only.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static int WarningCount();
    static int ErrorCount();
    static void ResetCounts();
};

const char* ToString(LogLevel level);
std::optional<LogLevel> LogLevelFromName(std::string_view name);
const char* ToString(LogChannel channel);
std::optional<LogChannel> LogChannelFromName(std::string_view name);
// The channel names in enum order, joined by ", " (for --help and messages).
std::string LogChannelNames();

} // namespace engine
