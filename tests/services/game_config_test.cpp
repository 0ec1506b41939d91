#include "engine/services/asset_path.h"
#include "engine/services/game_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using nlohmann::json;

json ValidConfig()
{
    return json::parse(R"({
      "bonusScore": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
      "ads": {
        "androidGameID": "1", "iosGameID": "2",
        "androidBannerID": "b", "iosBannerID": "b",
        "androidInterstitialID": "i", "iosInterstitialID": "i",
        "androidRewardedVideoID": "r", "iosRewardedVideoID": "r",
        "interstitialFrequency": 1
      },
      "androidStoreUrl": "https://play.example.com/app",
      "iosStoreUrl": "https://apps.example.com/app",
      "privacyPolicyUrl": "https://example.com/privacy"
    })");
}

} // namespace

TEST(GameConfig, TheShippedConfigIsValid)
{
    engine::GameConfigResult r = engine::LoadGameConfig(engine::AssetPath("config.json"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.config->bonusScore.size(), 10u);
    EXPECT_EQ(r.config->privacyPolicyUrl.rfind("https://", 0), 0u);
}

TEST(GameConfig, ReadsEveryField)
{
    json j = ValidConfig();
    j["ads"]["bannerPosition"] = "TOP";
    j["ads"]["testMode"] = false;
    engine::GameConfigResult r = engine::ParseGameConfig(j.dump(), "config.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.config->bonusScore[9], 10);
    EXPECT_EQ(r.config->ads.androidRewardedVideoID, "r");
    EXPECT_EQ(r.config->ads.interstitialFrequency, 1);
    EXPECT_TRUE(r.config->ads.bannerAtTop);
    EXPECT_FALSE(r.config->ads.testMode);
    EXPECT_EQ(r.config->iosStoreUrl, "https://apps.example.com/app");
    EXPECT_EQ(r.config->generatedCrowdCap, 600) << "left out: the default";
    j["generatedCrowdCap"] = 2000;
    r = engine::ParseGameConfig(j.dump(), "config.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.config->generatedCrowdCap, 2000);
}

TEST(GameConfig, ErrorsNameTheFileAndTheField)
{
    struct Case
    {
        const char* expected; // part of the message after "cfg.json: "
        std::function<void(json&)> damage;
    };
    const Case cases[] = {
        {"field 'bonusScore' is missing", [](json& j) { j.erase("bonusScore"); }},
        {"field 'bonusScore' must hold 10 entries", [](json& j) { j["bonusScore"].erase(9); }},
        {"field 'bonusScore[3]' must be a whole number", [](json& j) { j["bonusScore"][3] = 2.5; }},
        {"field 'bonusScore[0]' must be from 0", [](json& j) { j["bonusScore"][0] = -5; }},
        {"field 'bonusScore[1]' must be a whole number", [](json& j) { j["bonusScore"][1] = 1e30; }},
        {"field 'bonusScore[2]' must be from 0",
         [](json& j) { j["bonusScore"][2] = 18446744073709551615ull; }},
        {"field 'ads.interstitialFrequency' must be from 0",
         [](json& j) { j["ads"]["interstitialFrequency"] = -1; }},
        {"field 'generatedCrowdCap' must be from 20 to 100000", [](json& j) { j["generatedCrowdCap"] = 5; }},
        {"field 'generatedCrowdCap' must be a whole number", [](json& j) { j["generatedCrowdCap"] = "600"; }},
        {"field 'ads.androidInterstitialID' must not be empty",
         [](json& j) { j["ads"]["androidInterstitialID"] = ""; }},
        {"field 'ads.iosGameID' is missing", [](json& j) { j["ads"].erase("iosGameID"); }},
        {"field 'ads.androidRewardedVideoID' must differ from the interstitial ids",
         [](json& j) { j["ads"]["androidRewardedVideoID"] = "i"; }},
        {"field 'ads.bannerPosition' must be \"TOP\" or \"BOTTOM\"",
         [](json& j) { j["ads"]["bannerPosition"] = 1; }},
        {"field 'ads.interstitialFrequncy' is not a known setting",
         [](json& j) { j["ads"]["interstitialFrequncy"] = 2; }},
        {"field 'privacyPolicyUrl' must be an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "http://example.com"; }},
        {"field 'androidStoreUrl' must be an https:// address",
         [](json& j) { j["androidStoreUrl"] = "market://details?id=x"; }},
        {"field 'iosStoreUrl' must be an https:// address", [](json& j) { j["iosStoreUrl"] = "https://"; }},
        {"field 'privacyPolicyUrl' must be an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "https://a.com/ x"; }},
        {"field 'privacyPolicyUrl' must be an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "-https://a.com"; }},
        {"the document must hold a JSON object", [](json& j) { j = json::array(); }},
    };
    for (const Case& c : cases) {
        json j = ValidConfig();
        c.damage(j);
        engine::GameConfigResult r = engine::ParseGameConfig(j.dump(), "cfg.json");
        EXPECT_FALSE(r) << c.expected;
        EXPECT_EQ(r.error.rfind("cfg.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

TEST(GameConfig, UnreadableOrMalformedFilesAreErrorsToo)
{
    EXPECT_NE(
        engine::ParseGameConfig("{\"bonusScore\": [1,", "cfg.json").error.find("cfg.json: not valid JSON"),
        std::string::npos);
    EXPECT_NE(engine::ParseGameConfig(std::string(5000, '[') + std::string(5000, ']'), "cfg.json")
                  .error.find("nested too deeply"),
              std::string::npos);
    EXPECT_NE(engine::LoadGameConfig("/nonexistent/config.json")
                  .error.find("/nonexistent/config.json: no such file"),
              std::string::npos);
    // A folder in its place once read as an empty document ("unexpected end of input").
    EXPECT_EQ(engine::LoadGameConfig(::testing::TempDir()).error.find("is a folder, not a regular file"),
              ::testing::TempDir().size() + 2)
        << engine::LoadGameConfig(::testing::TempDir()).error;
}
