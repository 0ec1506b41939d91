/*
 * Generates a run of level layouts and writes each one to its own file in a folder. Run works in
 * two passes: the first builds and checks every layout, asks Refusal about every target and
 * collects the results in memory; the second makes the folder and hands each text to
 * WriteReplacing. A refusal or failed check in the first pass therefore leaves the disk untouched,
 * while a failure in the second can leave earlier files in place. RunFromCommandLine wraps Run and
 * prints its result.
 */
#include "generate_command.h"

#include "content/character_library.h"
#include "content/generated_levels.h"
#include "content/prefabs.h"
#include "engine/core/log.h"
#include "levelgen/level_generator.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sandmarch {
namespace {

// Refusal loads the whole file to look at its comment, so this bounds the memory spent on an
// unrelated file. Exactly 64 MiB still passes.
constexpr uintmax_t kMaxExistingBytes = uintmax_t{64} << 20;

// Why the file at `path` may not be replaced; empty when it may (missing, or one we wrote).
std::string Refusal(const fs::path& path)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link is refused even when it points to a
    // regular file.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (status.type() != fs::file_type::regular)
        return path.string() + ": exists and is not a regular file (" +
               (status.type() == fs::file_type::symlink     ? std::string("a symbolic link")
                : status.type() == fs::file_type::directory ? std::string("a folder")
                                                            : std::string("a special file")) +
               "); nothing written";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxExistingBytes)
        return path.string() +
               ": exists and is not a level file written by sandmarch generate; nothing written";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, text that isn't JSON comes back as a discarded value instead of
    // a throw, and is refused like any other foreign file.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    // The order of these tests matters: contains needs an object to find the key, and
    // get<std::string> would throw on a value that isn't a string. rfind with position 0 can only
    // match at the very start, so the mark further into the comment doesn't count.
    const bool ours = !document.is_discarded() && document.is_object() && document.contains("comment") &&
                      document["comment"].is_string() &&
                      document["comment"].get<std::string>().rfind(GenerateCommand::kCommentMark, 0) == 0;
    if (!ours)
        return path.string() +
               ": exists and is not a level file written by sandmarch generate; nothing written";
    return {};
}

// Writes through a new temporary file in the same folder and renames it over the target, so a
// failed write leaves the old file as it was and the target is never followed as a link.
std::string WriteReplacing(const fs::path& path, const std::string& text)
{
    // The temporary file sits beside the target because rename can't cross file systems. For
    // "13-generated.json" and process 4242 it is ".13-generated.json.tmp-4242".
    const fs::path temp =
        path.parent_path() / ("." + path.filename().string() + ".tmp-" + std::to_string(getpid()));
    // O_EXCL makes the open fail if the temporary name already exists, so nothing already there is
    // overwritten.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return temp.string() + ": cannot be created: " + std::strerror(errno);
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since close and unlink may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return temp.string() + ": write failed: " + why;
        }
        done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename, so the target's name doesn't come to point at
    // content that is still unwritten.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return temp.string() + ": write failed: " + why;
    }
    // rename swaps the file in one step: a reader opening the path gets either the old file or the
    // complete new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return path.string() + ": cannot be replaced: " + why;
    }
    return {};
}

} // namespace

CLI::App* GenerateCommand::AddTo(CLI::App& cli, GenerateOptions& o)
{
    CLI::App* generate =
        cli.add_subcommand("generate", "Write the generated layouts of the levels after the authored ones as "
                                       "level files (docs/levels.md)");
    generate
        ->add_option_function<int64_t>(
            "--from", [&o](const int64_t& v) { o.from = v; },
            "First level number to write (" + std::to_string(LevelGenerator::kMinNumber) + " .. " +
                std::to_string(LevelGenerator::kMaxNumber) + "; 13 is the first after the authored twelve)")
        ->type_name("N")
        ->required();
    generate
        ->add_option_function<int64_t>(
            "--count", [&o](const int64_t& v) { o.count = v; },
            "How many levels (1 .. " + std::to_string(kMaxCount) + ")")
        ->type_name("K")
        ->required();
    generate->add_option("--out", o.outDir, "Folder to write them to (made when missing)")
        ->type_name("DIR")
        ->required();
    return generate;
}

GenerateRunResult GenerateCommand::Run(const GenerateOptions& o)
{
    GenerateRunResult result;
    // Returns a copy of `result`, including the lines gathered so far. Code 2 is used for bad
    // options and refused targets, 1 for a failed check or write.
    auto fail = [&](int code, std::string error) {
        result.exitCode = code;
        result.error = "generate: " + std::move(error);
        return result;
    };
    if (!o.from || *o.from < LevelGenerator::kMinNumber || *o.from > LevelGenerator::kMaxNumber)
        return fail(2, "--from: expected a level number from " + std::to_string(LevelGenerator::kMinNumber) +
                           " to " + std::to_string(LevelGenerator::kMaxNumber) + "; nothing written");
    if (!o.count || *o.count < 1 || *o.count > kMaxCount)
        return fail(2, "--count: expected 1 to " + std::to_string(kMaxCount) + "; nothing written");
    // Both values have passed their range checks by now, which keeps the sum small. The first
    // level counts too: from 13 with count 3 ends at 15.
    const int64_t last = *o.from + *o.count - 1;
    if (last > LevelGenerator::kMaxNumber)
        return fail(2, "--from and --count reach level " + std::to_string(last) + ", past the last level " +
                           std::to_string(LevelGenerator::kMaxNumber) + "; nothing written");
    if (o.outDir.empty()) return fail(2, "--out: expected a folder; nothing written");

    const fs::path dir(o.outDir);
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    // A missing folder passes, as it is made later.
    if (!ec && fs::exists(status) && !fs::is_directory(status))
        return fail(2, o.outDir + ": exists and is not a folder; nothing written");

    // Every layout is made and checked, and every target looked at, before the first file is written.
    const int digits = std::max(2, static_cast<int>(std::to_string(last).size()));
    const LevelGeneratorSettings settings = GeneratedLevels::Settings();
    const Prefabs& prefabs = Prefabs::Shared();
    const int looks = CharacterLibrary::Shared().enemyCount();
    struct Pending
    {
        fs::path path;
        GeneratedLevel level;
    };
    std::vector<Pending> pending;
    for (int64_t number = *o.from; number <= last; ++number) {
        GeneratedLevel level = LevelGenerator::Generate(static_cast<int>(number), settings);
        // `digits` comes from the last number, so every name in a run is made with the same width:
        // 13 to 15 uses 2, 98 to 102 uses 3. The name must be set before the path is built from
        // it.
        level.name = LevelGenerator::Name(level.number, digits);
        LevelReadResult read = GeneratedLevels::Check(level, prefabs, looks);
        if (!read.ok())
            return fail(1, "the layout of level " + std::to_string(number) +
                               " does not pass the level check (" + read.error + "); nothing written");
        fs::path path = dir / (level.name + ".json");
        if (std::string refusal = Refusal(path); !refusal.empty()) return fail(2, refusal);
        // `level` is moved from here, so the check and the path have to come before this line.
        pending.push_back({std::move(path), std::move(level)});
    }
    // Makes missing parents as well. A folder that already exists is no error, so only `ec` is
    // tested, not the return value.
    fs::create_directories(dir, ec);
    if (ec) return fail(1, o.outDir + ": cannot be made: " + ec.message() + "; nothing written");
    for (const Pending& p : pending) {
        // Stops at the first failed write. Files written earlier in this loop stay, which is why
        // this error doesn't add "nothing written".
        if (std::string error = WriteReplacing(p.path, p.level.text); !error.empty()) return fail(1, error);
        std::string line = p.path.string() + ": level " + std::to_string(p.level.number) + ", " +
                           std::to_string(p.level.startCrowd) + " soldiers at the start, " +
                           std::to_string(p.level.goodPeak) +
                           " through the good gates by their arithmetic (about " +
                           std::to_string(p.level.playPeak) + " in play), at most " +
                           std::to_string(p.level.straightPeak) + " up the middle";
        // A level whose boss health is 0 gets no boss part in its line.
        if (p.level.bossHealth > 0) line += ", boss " + std::to_string(p.level.bossHealth);
        result.lines.push_back(line);
    }
    result.lines.push_back("wrote " + std::to_string(pending.size()) +
                           (pending.size() == 1 ? " level" : " levels") + " to " + o.outDir);
    return result;
}

int GenerateCommand::RunFromCommandLine(const GenerateOptions& options)
{
    engine::Log::SetQuiet(true);
    GenerateRunResult result = Run(options);
    engine::Log::SetQuiet(false);
    // When a run fails midway only the error is printed; the lines for files already written stay
    // in the result unseen.
    if (!result.error.empty()) {
        std::cerr << "[error] " << result.error << "\n";
        return result.exitCode;
    }
    for (const std::string& line : result.lines) std::cout << line << "\n";
    return 0;
}

} // namespace sandmarch
