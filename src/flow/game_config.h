#pragma once
// The game's part of the config file (assets/config.json): the stair rewards, the crowd the
// generated levels are built for, and the addresses the game opens. The engine reads the file and
// its advert ids; this part checks and keeps the rest.
#include <array>
#include <cstddef>
#include <string>

struct GameConfig
{
    static constexpr size_t kBonusScoreCount = 10;
    // Coins paid for each stair score index 0..9.
    std::array<int, kBonusScoreCount> bonusScore{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // The largest peak crowd the generated levels after the authored ones are built for.
    static constexpr int kMaxGeneratedCrowdCap = 100000;
    int generatedCrowdCap = 600;
    std::string androidStoreUrl = "https://play.google.com/store/apps/details?id=com.sandmarch.game";
    std::string iosStoreUrl = "https://apps.apple.com/app/id1000000000";
    std::string privacyPolicyUrl = "https://sandmarch.example.com/privacy";

    // The config of this run: what Services::Install read, or else the asset folder's file read on
    // first use (a file that fails its check is reported once and the built-in values are used).
    static const GameConfig& Shared();
    // Sets the config of this run (tests); Services::Reset forgets it.
    static void Use(GameConfig config);
    // The name of the part in engine::ConfigResult::parts, whose value is a GameConfig.
    static constexpr const char* kPartName = "game";
};
