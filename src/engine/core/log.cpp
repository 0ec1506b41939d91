#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <vector>

namespace engine {
namespace {

struct LogState
{
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> stderrSink;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextListenerId = 1;
    int warnings = 0;
    int errors = 0;
    bool inListener = false;
};

LogState& State()
{
    static LogState state = [] {
        LogState s;
        s.stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("sandmarch", s.stderrSink);
        s.logger->set_pattern("[%l] %v");
        s.logger->set_level(spdlog::level::info);
        s.logger->flush_on(spdlog::level::warn);
        return s;
    }();
    return state;
}

} // namespace

const char* ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Info(std::string_view channel, std::string_view message)
{
    Write(LogLevel::Info, channel, message);
}
void Log::Warning(std::string_view channel, std::string_view message)
{
    Write(LogLevel::Warning, channel, message);
}
void Log::Error(std::string_view channel, std::string_view message)
{
    Write(LogLevel::Error, channel, message);
}

void Log::Write(LogLevel level, std::string_view channel, std::string_view message)
{
    LogState& s = State();
    switch (level) {
    case LogLevel::Info:
        s.logger->info("{}: {}", channel, message);
        break;
    case LogLevel::Warning:
        s.logger->warn("{}: {}", channel, message);
        ++s.warnings;
        break;
    case LogLevel::Error:
        s.logger->error("{}: {}", channel, message);
        ++s.errors;
        break;
    }
    // A listener that logs must not recurse into itself.
    if (level == LogLevel::Info || s.inListener) return;
    s.inListener = true;
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(level, channel, message);
    s.inListener = false;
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
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().logger->sinks().push_back(sink);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

void Log::SetQuiet(bool quiet)
{
    State().stderrSink->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}

int Log::AddListener(Listener listener)
{
    LogState& s = State();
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
