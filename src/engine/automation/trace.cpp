/*
 * Writes trace events as text lines to one process-wide file. Open installs the stream, Emit
 * formats and appends a line while a stream exists, and Close removes it, after which Emit does
 * nothing.
 */
#include "engine/automation/trace.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {

// Null while no trace is open; that is the whole on/off state.
std::unique_ptr<std::ofstream>& File()
{
    static std::unique_ptr<std::ofstream> file;
    return file;
}

} // namespace

bool Trace::Open(const std::string& path)
{
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        Log::Error(LogChannel::Trace, "cannot write the trace file " + path);
        return false;
    }
    // Replaced only after the new file has opened, so a failed Open leaves a running trace as it
    // was.
    File() = std::move(file);
    return true;
}

void Trace::Close()
{
    if (File()) File()->flush();
    File().reset();
}

bool Trace::enabled() { return File() != nullptr; }

std::string Trace::Format(std::string_view ev, const nlohmann::json& fields)
{
    char t[32];
    // Rounds to milliseconds: 1.23456 becomes 1.235.
    double seconds = std::round(Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    std::snprintf(t, sizeof t, "%.3f", seconds);
    std::string line = "{\"t\":";
    line += t;
    line += ",\"f\":" + std::to_string(Time::frameCount());
    line += ",\"ev\":" + nlohmann::json(std::string(ev)).dump();
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            line += ',';
            line += nlohmann::json(it.key()).dump();
            line += ':';
            // Invalid UTF-8 in a value is written as the replacement character instead of
            // throwing.
            line += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    line += "}\n";
    return line;
}

void Trace::Emit(std::string_view ev, const nlohmann::json& fields)
{
    auto& file = File();
    if (!file) return;
    *file << Format(ev, fields);
    // Flushed per line so a run that dies still leaves everything up to its last event.
    file->flush();
}

} // namespace engine
