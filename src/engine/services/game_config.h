#pragma once
// Values the level design leaves to the data files: the stair rewards, the advert ids and the
// addresses the game opens. Read from assets/config.json and checked at start-up; every message
// names the file and the field.
#include "engine/services/ad_service.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AdConfig
{
    std::string androidGameID = "5000001";
    std::string iosGameID = "5000002";
    std::string androidBannerID = "Banner_Android";
    std::string iosBannerID = "Banner_iOS";
    std::string androidInterstitialID = "Interstitial_Android";
    std::string iosInterstitialID = "Interstitial_iOS";
    std::string androidRewardedVideoID = "Rewarded_Android";
    std::string iosRewardedVideoID = "Rewarded_iOS";
    // Interstitial requests per interstitial shown (0 and 1 both show every time).
    int interstitialFrequency = 1;
    bool testMode = true;
    bool enableBanner = true;
    bool bannerAtTop = false;
};

struct GameConfig
{
    static constexpr size_t kBonusScoreCount = 10;
    // Coins paid for each stair score index 0..9.
    std::array<int, kBonusScoreCount> bonusScore{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // The largest peak crowd the generated levels after the authored ones are built for.
    static constexpr int kMaxGeneratedCrowdCap = 100000;
    int generatedCrowdCap = 600;
    AdConfig ads;
    std::string androidStoreUrl = "https://play.google.com/store/apps/details?id=com.sandmarch.game";
    std::string iosStoreUrl = "https://apps.apple.com/app/id1000000000";
    std::string privacyPolicyUrl = "https://sandmarch.example.com/privacy";
};

struct GameConfigResult
{
    std::optional<GameConfig> config;
    std::string error; // "FILE: /json/pointer: what is wrong"; empty on success
    explicit operator bool() const { return config.has_value(); }
};

// `fileName` only names the source in messages.
GameConfigResult ParseGameConfig(std::string_view text, const std::string& fileName);
GameConfigResult LoadGameConfig(const std::string& path);

} // namespace engine
