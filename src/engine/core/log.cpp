/*
 * Filters log lines by channel level, writes them through one shared spdlog logger and passes
 * warnings and errors on to listeners. The four level methods go through Write, which reads the
 * levels, counters and listeners held in a single LogState. The name lookups compare against the
 * same strings that ToString returns, so a printed name can be read back, and ApplyLevels builds
 * on them to read a settings string.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <vector>

namespace engine {
namespace {

// Indexed by LogChannel.
constexpr std::array<const char*, kLogChannelCount> kChannelNames = {
    "anim",     "audio",    "browser", "config",   "haptics", "i18n",    "input",   "physics",
    "platform", "prefs",    "render",  "routine",  "scene",   "trace",   "ui",      "ads",
    "app",      "autoplay", "carve",   "content",  "crowd",   "economy", "enemies", "flow",
    "levels",   "progress", "scenery", "showcase", "terrain",
};
// An initialiser shorter than the array leaves null pointers at its end, so this catches a channel
// added to the enum without a name. It cannot see names in the wrong order; they must be kept in
// enum order by hand.
static_assert(kChannelNames.back() != nullptr, "every channel has a name");

struct LogState
{
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> stderrSink;
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::array<LogLevel, kLogChannelCount> levels{};
    int nextListenerId = 1;
    int warnings = 0;
    int errors = 0;
    bool inListener = false;
};

LogState& State()
{
    // Built on the first call, so logging works even from the constructors of other static
    // objects.
    static LogState state = [] {
        LogState s;
        s.stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.stderrSink->set_level(spdlog::level::debug);
        s.logger = std::make_shared<spdlog::logger>("sandmarch", s.stderrSink);
        s.logger->set_pattern("[%l] %v");
        // The channel levels decide what is written; the logger lets everything through to them.
        s.logger->set_level(spdlog::level::debug);
        s.logger->flush_on(spdlog::level::warn);
        s.levels.fill(LogLevel::Info);
        return s;
    }();
    return state;
}

size_t Index(LogChannel channel) { return static_cast<size_t>(channel); }

} // namespace

const char* ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

std::optional<LogLevel> LogLevelFromName(std::string_view name)
{
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == ToString(level)) return level;
    return std::nullopt;
}

const char* ToString(LogChannel channel)
{
    // A value outside the table, such as Count, gives "?" instead of reading past its end.
    return Index(channel) < kLogChannelCount ? kChannelNames[Index(channel)] : "?";
}

std::optional<LogChannel> LogChannelFromName(std::string_view name)
{
    for (size_t i = 0; i < kLogChannelCount; ++i)
        if (name == kChannelNames[i]) return static_cast<LogChannel>(i);
    return std::nullopt;
}

std::string LogChannelNames()
{
    std::string names;
    for (const char* name : kChannelNames) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

void Log::Debug(LogChannel channel, std::string_view message) { Write(LogLevel::Debug, channel, message); }
void Log::Info(LogChannel channel, std::string_view message) { Write(LogLevel::Info, channel, message); }
void Log::Warning(LogChannel channel, std::string_view message)
{
    Write(LogLevel::Warning, channel, message);
}
void Log::Error(LogChannel channel, std::string_view message) { Write(LogLevel::Error, channel, message); }

void Log::Write(LogLevel level, LogChannel channel, std::string_view message)
{
    LogState& s = State();
    const std::string_view name = ToString(channel);
    if (Enabled(channel, level)) {
        switch (level) {
        case LogLevel::Debug:
            // The message goes in as an argument, not as the format, so braces in it are printed
            // as they are.
            s.logger->debug("{}: {}", name, message);
            break;
        case LogLevel::Info:
            s.logger->info("{}: {}", name, message);
            break;
        case LogLevel::Warning:
            s.logger->warn("{}: {}", name, message);
            break;
        case LogLevel::Error:
            s.logger->error("{}: {}", name, message);
            break;
        }
    }
    // Counts and listeners see every warning and error: what the trace records and the tests count
    // does not depend on how much of the log is written.
    if (level == LogLevel::Warning) ++s.warnings;
    if (level == LogLevel::Error) ++s.errors;
    // A listener that logs must not recurse into itself.
    if (level == LogLevel::Debug || level == LogLevel::Info || s.inListener) return;
    // A warning logged by a listener is still written and counted, but no listener hears of it.
    s.inListener = true;
    // Works on a copy, so a listener may add or remove listeners during the loop. One removed by
    // an earlier listener still gets this message.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(level, name, message);
    s.inListener = false;
}

bool Log::Enabled(LogChannel channel, LogLevel level)
{
    // Relies on LogLevel running from Debug up to Error: with the channel at Warning, Error passes
    // and Info does not.
    return Index(channel) < kLogChannelCount && level >= State().levels[Index(channel)];
}

void Log::SetLevel(LogChannel channel, LogLevel level)
{
    if (Index(channel) < kLogChannelCount) State().levels[Index(channel)] = level;
}

LogLevel Log::GetLevel(LogChannel channel)
{
    return Index(channel) < kLogChannelCount ? State().levels[Index(channel)] : LogLevel::Info;
}

void Log::ResetLevels() { State().levels.fill(LogLevel::Info); }

std::string Log::ApplyLevels(std::string_view settings)
{
    // Edits a copy and stores it after the last entry has parsed, so an error halfway leaves the
    // levels as they were.
    std::array<LogLevel, kLogChannelCount> levels = State().levels;
    size_t start = 0;
    // The test is <= so that a trailing comma is seen: for "debug," start reaches 6, which is the
    // size, and the empty last entry is reported. For "debug" start becomes 6 with a size of 5,
    // and the loop ends.
    while (start <= settings.size()) {
        size_t end = settings.find(',', start);
        if (end == std::string_view::npos) end = settings.size();
        const std::string_view item = settings.substr(start, end - start);
        start = end + 1;
        if (item.empty()) return "an empty entry in \"" + std::string(settings) + "\"";
        const size_t equals = item.find('=');
        const std::string_view levelName = equals == std::string_view::npos ? item : item.substr(equals + 1);
        const std::optional<LogLevel> level = LogLevelFromName(levelName);
        if (!level) return "unknown level \"" + std::string(levelName) + "\" (debug, info, warning, error)";
        if (equals == std::string_view::npos) {
            // Entries apply from left to right: "debug,ads=warning" leaves ads at warning, while
            // "ads=warning,debug" sets it back to debug.
            levels.fill(*level);
            continue;
        }
        const std::string_view channelName = item.substr(0, equals);
        const std::optional<LogChannel> channel = LogChannelFromName(channelName);
        if (!channel)
            return "unknown channel \"" + std::string(channelName) + "\" (" + LogChannelNames() + ")";
        levels[Index(*channel)] = *level;
    }
    State().levels = levels;
    return {};
}

std::string Log::OpenFile(const std::string& path, bool createFolder)
{
    try {
        // A bare file name has no folder to make (and creating "" fails).
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) {
            // The file sink would make missing folders itself; a typo in a path must not.
            if (createFolder)
                std::filesystem::create_directories(folder);
            else if (!std::filesystem::is_directory(folder))
                return "the folder " + folder.string() + " does not exist";
        }
        // The true argument empties an existing file. A file that cannot be opened arrives as an
        // exception for the catch below.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        // The pattern set on the logger reached only the sink it had then, so this one needs its
        // own.
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().logger->sinks().push_back(sink);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

void Log::SetQuiet(bool quiet)
{
    // Only this sink changes: the log file and the listeners receive what they did before.
    State().stderrSink->set_level(quiet ? spdlog::level::warn : spdlog::level::debug);
}

int Log::AddListener(Listener listener)
{
    LogState& s = State();
    // Ids count up and are not reused, so a stale id cannot remove a later listener.
    s.listeners.emplace_back(s.nextListenerId, std::move(listener));
    return s.nextListenerId++;
}

void Log::RemoveListener(int id)
{
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

int Log::WarningCount() { return State().warnings; }
int Log::ErrorCount() { return State().errors; }
void Log::ResetCounts()
{
    State().warnings = 0;
    State().errors = 0;
}

} // namespace engine
