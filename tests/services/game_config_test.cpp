/*
 * Tests the reader that returns the whole game configuration as one object, with the ads settings
 * nested inside it. LoadGameConfig takes a path and ParseGameConfig takes text plus a name used in
 * messages; both return a GameConfigResult that is false on failure, with the reason in error and
 * the values behind config on success. The tests read the shipped file, check values and defaults
 * field by field, and then damage a valid document in many small ways to pin down the wording and
 * location of each error.
 */
#include "engine/services/asset_path.h"
#include "engine/services/game_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using nlohmann::json;

// Starting point for the tests that edit a document. The optional fields are absent, so a test
// that needs one adds it. The rewarded ids differ from the interstitial ids because a match is an
// error of its own, which one case below provokes by setting the Android one to "i".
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
    // ASSERT stops the test here on failure, so config is not dereferenced when there is no valid
    // result.
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.config->bonusScore.size(), 10u);
    // Looks for the scheme at position 0 only, so an address that merely contains it later would
    // not pass.
    EXPECT_EQ(r.config->privacyPolicyUrl.rfind("https://", 0), 0u);
}

TEST(GameConfig, ReadsEveryField)
{
    json j = ValidConfig();
    // Both ads fields are missing from the base document and are added to show that they reach
    // bannerAtTop and testMode.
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
    // Parsing again with this field set shows that 600 was the default and not a fixed value.
    j["generatedCrowdCap"] = 2000;
    r = engine::ParseGameConfig(j.dump(), "config.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.config->generatedCrowdCap, 2000);
}

TEST(GameConfig, ErrorsNameTheFileAndTheField)
{
    struct Case
    {
        // Written as a JSON pointer followed by the reason; array entries are counted from 0, so
        // /bonusScore/3 is the fourth score.
        const char* expected; // part of the message after "cfg.json: "
        std::function<void(json&)> damage;
    };
    const Case cases[] = {
        {"/bonusScore: missing", [](json& j) { j.erase("bonusScore"); }},
        {"/bonusScore: holds 9 entries, expected 10", [](json& j) { j["bonusScore"].erase(9); }},
        {"/bonusScore/3: expected an integer from 0 to 1000000, found 2.5",
         [](json& j) { j["bonusScore"][3] = 2.5; }},
        {"/bonusScore/0: expected an integer from 0 to 1000000, found -5",
         [](json& j) { j["bonusScore"][0] = -5; }},
        {"/bonusScore/1: expected an integer from 0 to 1000000, found 1e+30",
         [](json& j) { j["bonusScore"][1] = 1e30; }},
        {"/bonusScore/2: expected an integer from 0 to 1000000, found 18446744073709551615",
         [](json& j) { j["bonusScore"][2] = 18446744073709551615ull; }},
        {"/ads/interstitialFrequency: expected an integer from 0 to 1000, found -1",
         [](json& j) { j["ads"]["interstitialFrequency"] = -1; }},
        {"/generatedCrowdCap: expected an integer from 20 to 100000, found 5",
         [](json& j) { j["generatedCrowdCap"] = 5; }},
        {"/generatedCrowdCap: expected an integer from 20 to 100000, found the string \"600\"",
         [](json& j) { j["generatedCrowdCap"] = "600"; }},
        {"/ads/androidInterstitialID: must not be empty",
         [](json& j) { j["ads"]["androidInterstitialID"] = ""; }},
        {"/ads/iosGameID: missing", [](json& j) { j["ads"].erase("iosGameID"); }},
        {"/ads/androidRewardedVideoID: must differ from the interstitial ids",
         [](json& j) { j["ads"]["androidRewardedVideoID"] = "i"; }},
        {"/ads/bannerPosition: expected \"TOP\" or \"BOTTOM\", found 1",
         [](json& j) { j["ads"]["bannerPosition"] = 1; }},
        {"/ads/interstitialFrequncy: unknown field", [](json& j) { j["ads"]["interstitialFrequncy"] = 2; }},
        {"/privacyPolicyUrl: expected an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "http://example.com"; }},
        {"/androidStoreUrl: expected an https:// address",
         [](json& j) { j["androidStoreUrl"] = "market://details?id=x"; }},
        {"/iosStoreUrl: expected an https:// address", [](json& j) { j["iosStoreUrl"] = "https://"; }},
        {"/privacyPolicyUrl: expected an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "https://a.com/ x"; }},
        {"/privacyPolicyUrl: expected an https:// address",
         [](json& j) { j["privacyPolicyUrl"] = "-https://a.com"; }},
        {"/: expected an object, found an array", [](json& j) { j = json::array(); }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because damage edits the document directly.
        json j = ValidConfig();
        c.damage(j);
        engine::GameConfigResult r = engine::ParseGameConfig(j.dump(), "cfg.json");
        EXPECT_FALSE(r) << c.expected;
        // Every error must begin with the name passed to ParseGameConfig, so someone reading the
        // message knows which file to open.
        EXPECT_EQ(r.error.rfind("cfg.json: ", 0), 0u) << r.error;
        // A substring match leaves room for further text after the expected part.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

// None of these inputs reaches the field checks. For the folder, the expected position is the
// length of its path plus 2, for the ": " between path and reason, which pins the layout of the
// whole message start.
TEST(GameConfig, UnreadableOrMalformedFilesAreErrorsToo)
{
    EXPECT_NE(
        engine::ParseGameConfig("{\"bonusScore\": [1,", "cfg.json").error.find("cfg.json: /: not valid JSON"),
        std::string::npos);
    // Brackets balance here, so the depth limit is what refuses the text, not a syntax error.
    EXPECT_NE(engine::ParseGameConfig(std::string(5000, '[') + std::string(5000, ']'), "cfg.json")
                  .error.find("nested more than 16 levels deep"),
              std::string::npos);
    EXPECT_NE(engine::LoadGameConfig("/nonexistent/config.json")
                  .error.find("/nonexistent/config.json: no such file"),
              std::string::npos);
    // A folder in its place once read as an empty document ("unexpected end of input").
    EXPECT_EQ(engine::LoadGameConfig(::testing::TempDir()).error.find("is a folder, not a regular file"),
              ::testing::TempDir().size() + 2)
        << engine::LoadGameConfig(::testing::TempDir()).error;
}
