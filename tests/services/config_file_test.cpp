/*
 * Tests the config file reader together with the game's own part of the result. LoadConfig and
 * ParseConfig return a ConfigResult that converts to false and carries an error text on failure;
 * on success it holds the ads settings and a map of parts, from which the game's part is taken by
 * name. Most cases start from one small valid document and change it before parsing. The last test
 * follows the game's part into the shared GameConfig, which Services::Install replaces and
 * Services::Reset clears, so it resets the services before and after.
 */
#include "engine/services/asset_path.h"
#include "engine/services/config_file.h"
#include "engine/services/services.h"
#include "flow/game_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using nlohmann::json;

// Smallest document the tests treat as valid. It leaves out bannerPosition, testMode and
// generatedCrowdCap, which are optional, and gives the rewarded ids a value other than the
// interstitial ones, because equal ids are refused.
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

// The game's part of a config file that passed its check.
const GameConfig& Game(const engine::ConfigResult& r)
{
    // The reference points into r, so r must outlive it. A missing part makes at() throw and a
    // part of another type makes any_cast throw, so callers assert that r succeeded first.
    return std::any_cast<const GameConfig&>(r.parts.at(GameConfig::kPartName));
}

} // namespace

TEST(GameConfig, TheShippedConfigIsValid)
{
    engine::ConfigResult r = engine::LoadConfig(engine::AssetPath("config.json"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Game(r).bonusScore.size(), 10u);
    // rfind with start position 0 can only match at the very beginning, which makes this a prefix
    // test.
    EXPECT_EQ(Game(r).privacyPolicyUrl.rfind("https://", 0), 0u);
}

TEST(GameConfig, ReadsEveryField)
{
    json j = ValidConfig();
    j["ads"]["bannerPosition"] = "TOP";
    j["ads"]["testMode"] = false;
    engine::ConfigResult r = engine::ParseConfig(j.dump(), "config.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Game(r).bonusScore[9], 10);
    EXPECT_EQ(r.ads->androidRewardedVideoID, "r");
    EXPECT_EQ(r.ads->interstitialFrequency, 1);
    EXPECT_TRUE(r.ads->bannerAtTop);
    EXPECT_FALSE(r.ads->testMode);
    EXPECT_EQ(Game(r).iosStoreUrl, "https://apps.example.com/app");
    EXPECT_EQ(Game(r).generatedCrowdCap, 600) << "left out: the default";
    // The same document is parsed a second time with the optional field present, so the default of
    // 600 and an explicit value are both covered.
    j["generatedCrowdCap"] = 2000;
    r = engine::ParseConfig(j.dump(), "config.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Game(r).generatedCrowdCap, 2000);
}

TEST(GameConfig, ErrorsNameTheFileAndTheField)
{
    struct Case
    {
        const char* expected; // part of the message after "cfg.json: "
        // Changes a valid document in place. Each case makes one change, so the reported error can
        // be traced to it.
        std::function<void(json&)> damage;
    };
    // The numeric cases probe different ways to miss the range: a fraction, a negative, 1e30,
    // which fits no 64-bit integer, and 18446744073709551615, the largest unsigned 64-bit value,
    // which must be reported as written and not wrap to -1. The misspelt field names are
    // deliberate, since unknown fields have to be refused.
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
        // A member neither the engine nor the game reads: the fields of both are the file's.
        {"/bonusScores: unknown field; the fields here are ads, bonusScore, generatedCrowdCap",
         [](json& j) { j["bonusScores"] = json::array(); }},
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
        // Each case gets a fresh document, otherwise the damage of earlier cases would pile up and
        // hide the error under test.
        json j = ValidConfig();
        c.damage(j);
        engine::ConfigResult r = engine::ParseConfig(j.dump(), "cfg.json");
        EXPECT_FALSE(r) << c.expected;
        // The file name must open the message, while the expected text may sit anywhere after it.
        // For the first case the message therefore starts with "cfg.json: " and contains
        // "/bonusScore: missing".
        EXPECT_EQ(r.error.rfind("cfg.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

// Covers input that fails before any field is looked at. In the folder case the position is exact:
// the message is the path, then ": ", then the reason, so the reason starts at the length of the
// path plus 2.
TEST(GameConfig, UnreadableOrMalformedFilesAreErrorsToo)
{
    EXPECT_NE(
        engine::ParseConfig("{\"bonusScore\": [1,", "cfg.json").error.find("cfg.json: /: not valid JSON"),
        std::string::npos);
    // The 5000 brackets are properly closed, so the text is well-formed JSON and depth is the only
    // reason to refuse it.
    EXPECT_NE(engine::ParseConfig(std::string(5000, '[') + std::string(5000, ']'), "cfg.json")
                  .error.find("nested more than 16 levels deep"),
              std::string::npos);
    EXPECT_NE(
        engine::LoadConfig("/nonexistent/config.json").error.find("/nonexistent/config.json: no such file"),
        std::string::npos);
    // A folder in its place once read as an empty document ("unexpected end of input").
    EXPECT_EQ(engine::LoadConfig(::testing::TempDir()).error.find("is a folder, not a regular file"),
              ::testing::TempDir().size() + 2)
        << engine::LoadConfig(::testing::TempDir()).error;
}

TEST(GameConfig, InstallHandsTheGameItsPartAndResetForgetsIt)
{
    engine::Services::Reset();
    GameConfig changed;
    // A marker value that shows whether Shared() returns the object passed to Use().
    changed.bonusScore[0] = 777;
    GameConfig::Use(changed);
    EXPECT_EQ(GameConfig::Shared().bonusScore[0], 777);
    engine::Services::Reset();
    // Forgotten: the next use reads the shipped file again.
    const engine::ConfigResult shipped = engine::LoadConfig(engine::AssetPath("config.json"));
    ASSERT_TRUE(shipped) << shipped.error;
    EXPECT_EQ(GameConfig::Shared().bonusScore, Game(shipped).bonusScore);

    // Puts the changed config back before Install. Without this, Shared() would still hold the
    // file's values from the check above, and the test would pass even if Install handed over
    // nothing.
    GameConfig::Use(changed);
    engine::ServiceOptions options;
    options.headless = true;
    // Install reports failure through its returned text, so an empty string means success.
    ASSERT_EQ(engine::Services::Install(options), "");
    EXPECT_EQ(GameConfig::Shared().bonusScore, Game(shipped).bonusScore) << "Install uses the file's part";
    // The shared config and services outlive this test, so they are cleared for whichever test
    // runs next.
    engine::Services::Reset();
}
