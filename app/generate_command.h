#pragma once
// `sandmarch generate --from N --count K --out DIR`: writes the generated layouts of levels N ..
// N + K - 1 as level files ("13-generated.json"), the same files the game builds for those levels, so
// a designer can read one, hand-edit it and drop it into assets/levels, or play the folder with
// --levels DIR. Every file is checked as the game checks a level file before anything is written. A
// file of that name is replaced only when it is a regular file that this command wrote before (its
// comment says so); anything else there stops the run with nothing written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace sandmarch {

struct GenerateOptions
{
    std::optional<int64_t> from;
    std::optional<int64_t> count;
    std::string outDir;
};

struct GenerateRunResult
{
    int exitCode = 0;               // 0 done, 2 bad options or a target we will not replace, 1 a write failed
    std::string error;              // empty on success
    std::vector<std::string> lines; // one per level written, then a summary
};

class GenerateCommand
{
public:
    static constexpr int64_t kMaxCount = 10000;
    // What the generator writes at the start of every comment; it marks a file as ours to replace.
    static constexpr const char* kCommentMark = "Generated level ";

    static CLI::App* AddTo(CLI::App& cli, GenerateOptions& options);
    static GenerateRunResult Run(const GenerateOptions& options);
    // Prints the lines, or the error on stderr; returns the exit code.
    static int RunFromCommandLine(const GenerateOptions& options);
};

} // namespace sandmarch
