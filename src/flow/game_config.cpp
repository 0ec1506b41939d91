/*
 * Checks the game's members of the config file and keeps them for the run. The part registered at
 * start-up gives the engine the member names, the reader and the functions that set and reset the
 * value in Current(). Shared() loads the file only when that value is still empty.
 */
#include "flow/game_config.h"

#include "engine/core/log.h"
#include "engine/io/json_check.h"
#include "engine/services/asset_path.h"
#include "engine/services/browser_service.h"
#include "engine/services/config_file.h"

#include <optional>

namespace {

using engine::JsonAt;

constexpr int kMaxBonusScore = 1'000'000;
constexpr int kMinGeneratedCrowdCap = 20;

std::optional<GameConfig>& Current()
{
    static std::optional<GameConfig> config;
    return config;
}

std::string ReadAddress(const JsonAt& at)
{
    // The type test comes first because get_ref throws on a value that is not a string.
    if (!at.value().is_string() || !engine::IsOpenableAddress(at.value().get_ref<const std::string&>(), true))
        at.Refuse("expected an https:// address with a host and no spaces, found " +
                  engine::DescribeJson(at.value()));
    return at.value().get<std::string>();
}

GameConfig Read(const JsonAt& root)
{
    GameConfig config;
    const JsonAt bonus = root.Required("bonusScore");
    const std::size_t count = bonus.Array("an array of coin amounts");
    // The match must be exact, as the loop below writes count entries into a fixed array.
    if (count != GameConfig::kBonusScoreCount)
        bonus.Refuse("holds " + std::to_string(count) + " entries, expected " +
                     std::to_string(GameConfig::kBonusScoreCount) + " (one per stair step)");
    for (std::size_t i = 0; i < count; ++i) config.bonusScore[i] = bonus.IntAt(i, 0, kMaxBonusScore);
    // When absent, the cap stays at its default of 600.
    if (std::optional<JsonAt> cap = root.Optional("generatedCrowdCap"))
        config.generatedCrowdCap = cap->Int(kMinGeneratedCrowdCap, GameConfig::kMaxGeneratedCrowdCap);
    config.androidStoreUrl = ReadAddress(root.Required("androidStoreUrl"));
    config.iosStoreUrl = ReadAddress(root.Required("iosStoreUrl"));
    config.privacyPolicyUrl = ReadAddress(root.Required("privacyPolicyUrl"));
    return config;
}

// Registered before main runs, so that every read of the config file checks the game's members.
[[maybe_unused]] const bool kRegistered = [] {
    engine::AddConfigPart(
        {GameConfig::kPartName,
         {"bonusScore", "generatedCrowdCap", "androidStoreUrl", "iosStoreUrl", "privacyPolicyUrl"},
         [](const JsonAt& root) { return std::any(Read(root)); },
         [](const std::any& value) { Current() = std::any_cast<const GameConfig&>(value); },
         [] { Current().reset(); }});
    return true;
}();

} // namespace

// The reference points into the stored optional, so don't keep it across a reset.
const GameConfig& GameConfig::Shared()
{
    std::optional<GameConfig>& current = Current();
    if (!current) {
        engine::ConfigResult loaded = engine::LoadConfig(engine::AssetPath("config.json"));
        if (loaded) {
            current = std::any_cast<const GameConfig&>(loaded.parts.at(kPartName));
        } else {
            engine::Log::Error(engine::LogChannel::Config, loaded.error + "; using the built-in values");
            // Stored like a loaded config, so later calls neither read the file nor log again.
            current = GameConfig{};
        }
    }
    return *current;
}

void GameConfig::Use(GameConfig config) { Current() = std::move(config); }
