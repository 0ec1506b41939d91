// The sanitizer builds' environment: a windowed ASan run must not fail on a system library's leak.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadSource(const fs::path& relative)
{
    // A file that can't be opened reads as an empty string, which the checks in the test then
    // report as a failure.
    std::ifstream in(fs::path(SANDMARCH_SOURCE_DIR) / relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SanitizerSetup, TheAsanPresetSuppressesTheLibdbusLeak)
{
    nlohmann::json presets = nlohmann::json::parse(ReadSource("CMakePresets.json"));
    std::string lsan;
    for (const auto& preset : presets["configurePresets"])
        if (preset["name"] == "asan" && preset.contains("environment"))
            lsan = preset["environment"].value("LSAN_OPTIONS", "");
    const std::string prefix = "suppressions=${sourceDir}/";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    ASSERT_EQ(lsan.rfind(prefix, 0), 0u) << "LSAN_OPTIONS of the asan preset: '" << lsan << "'";
    const std::string rules = ReadSource(lsan.substr(prefix.size()));
    // The leading newline makes the rule begin its line, so one commented out with # does not
    // match.
    EXPECT_NE(rules.find("\nleak:libdbus-1.so"), std::string::npos) << rules;
}

} // namespace
