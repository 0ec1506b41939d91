#include "engine/services/game_config.h"

#include "engine/io/file_reader.h"
#include "engine/services/browser_service.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxBonusScore = 1'000'000;
constexpr int kMaxInterstitialFrequency = 1000;
constexpr int kMaxDepth = 16;
constexpr int kMinGeneratedCrowdCap = 20;

// Thrown inside the parser only; turned into the error value at its edge.
struct ConfigError
{
    std::string field;
    std::string what;
};

std::string Quote(const json& value)
{
    std::string text = value.dump();
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    return text;
}

const json& Require(const json& object, const std::string& key, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end()) throw ConfigError{path, "is missing"};
    return *it;
}

int ReadInt(const json& value, const std::string& field, int min, int max)
{
    if (!value.is_number_integer()) throw ConfigError{field, "must be a whole number, got " + Quote(value)};
    // Compare as 64-bit first: get<int> of a value outside int32 is undefined.
    auto v = value.get<json::number_integer_t>();
    if (value.is_number_unsigned() && value.get<json::number_unsigned_t>() > static_cast<uint64_t>(max))
        throw ConfigError{field, "must be from " + std::to_string(min) + " to " + std::to_string(max) +
                                     ", got " + Quote(value)};
    if (v < min || v > max)
        throw ConfigError{field, "must be from " + std::to_string(min) + " to " + std::to_string(max) +
                                     ", got " + Quote(value)};
    return static_cast<int>(v);
}

bool ReadBool(const json& value, const std::string& field)
{
    if (!value.is_boolean()) throw ConfigError{field, "must be true or false, got " + Quote(value)};
    return value.get<bool>();
}

std::string ReadId(const json& value, const std::string& field)
{
    if (!value.is_string()) throw ConfigError{field, "must be a string, got " + Quote(value)};
    std::string id = value.get<std::string>();
    if (id.empty()) throw ConfigError{field, "must not be empty"};
    for (unsigned char c : id)
        if (c <= ' ' || c == 0x7f) throw ConfigError{field, "must not contain spaces or control characters"};
    return id;
}

std::string ReadAddress(const json& value, const std::string& field)
{
    if (!value.is_string()) throw ConfigError{field, "must be a string, got " + Quote(value)};
    std::string address = value.get<std::string>();
    if (!IsOpenableAddress(address, true))
        throw ConfigError{field,
                          "must be an https:// address with a host and no spaces, got " + Quote(value)};
    return address;
}

void RejectUnknown(const json& object, const std::set<std::string>& known, const std::string& prefix)
{
    for (auto& [key, value] : object.items())
        if (!known.contains(key)) throw ConfigError{prefix + key, "is not a known setting"};
}

AdConfig ReadAds(const json& ads)
{
    if (!ads.is_object()) throw ConfigError{"ads", "must be an object, got " + Quote(ads)};
    static const std::set<std::string> kKnown = {
        "androidGameID",         "iosGameID",         "androidBannerID",        "iosBannerID",
        "androidInterstitialID", "iosInterstitialID", "androidRewardedVideoID", "iosRewardedVideoID",
        "interstitialFrequency", "testMode",          "enableBanner",           "bannerPosition"};
    RejectUnknown(ads, kKnown, "ads.");
    AdConfig c;
    auto id = [&](const char* key) {
        return ReadId(Require(ads, key, std::string("ads.") + key), std::string("ads.") + key);
    };
    c.androidGameID = id("androidGameID");
    c.iosGameID = id("iosGameID");
    c.androidBannerID = id("androidBannerID");
    c.iosBannerID = id("iosBannerID");
    c.androidInterstitialID = id("androidInterstitialID");
    c.iosInterstitialID = id("iosInterstitialID");
    c.androidRewardedVideoID = id("androidRewardedVideoID");
    c.iosRewardedVideoID = id("iosRewardedVideoID");
    c.interstitialFrequency = ReadInt(Require(ads, "interstitialFrequency", "ads.interstitialFrequency"),
                                      "ads.interstitialFrequency", 0, kMaxInterstitialFrequency);
    if (ads.contains("testMode")) c.testMode = ReadBool(ads["testMode"], "ads.testMode");
    if (ads.contains("enableBanner")) c.enableBanner = ReadBool(ads["enableBanner"], "ads.enableBanner");
    if (ads.contains("bannerPosition")) {
        const json& pos = ads["bannerPosition"];
        if (pos == "TOP")
            c.bannerAtTop = true;
        else if (pos == "BOTTOM")
            c.bannerAtTop = false;
        else
            throw ConfigError{"ads.bannerPosition", "must be \"TOP\" or \"BOTTOM\", got " + Quote(pos)};
    }
    // A skipped advert pays when its placement is an interstitial one, so a rewarded placement that
    // shares an interstitial id would hand out rewards for skipped videos.
    for (const auto* rewarded : {&c.androidRewardedVideoID, &c.iosRewardedVideoID})
        if (*rewarded == c.androidInterstitialID || *rewarded == c.iosInterstitialID)
            throw ConfigError{rewarded == &c.androidRewardedVideoID ? "ads.androidRewardedVideoID"
                                                                    : "ads.iosRewardedVideoID",
                              "must differ from the interstitial ids, got " + Quote(*rewarded)};
    return c;
}

GameConfig Read(const json& root)
{
    if (!root.is_object()) throw ConfigError{"", "must hold a JSON object"};
    RejectUnknown(
        root,
        {"bonusScore", "generatedCrowdCap", "ads", "androidStoreUrl", "iosStoreUrl", "privacyPolicyUrl"}, "");
    GameConfig config;
    const json& bonus = Require(root, "bonusScore", "bonusScore");
    if (!bonus.is_array()) throw ConfigError{"bonusScore", "must be a list of numbers, got " + Quote(bonus)};
    if (bonus.size() != GameConfig::kBonusScoreCount)
        throw ConfigError{"bonusScore", "must hold " + std::to_string(GameConfig::kBonusScoreCount) +
                                            " entries (one per stair step), found " +
                                            std::to_string(bonus.size())};
    for (size_t i = 0; i < bonus.size(); ++i)
        config.bonusScore[i] = ReadInt(bonus[i], "bonusScore[" + std::to_string(i) + "]", 0, kMaxBonusScore);
    if (root.contains("generatedCrowdCap"))
        config.generatedCrowdCap = ReadInt(root["generatedCrowdCap"], "generatedCrowdCap",
                                           kMinGeneratedCrowdCap, GameConfig::kMaxGeneratedCrowdCap);
    config.ads = ReadAds(Require(root, "ads", "ads"));
    config.androidStoreUrl =
        ReadAddress(Require(root, "androidStoreUrl", "androidStoreUrl"), "androidStoreUrl");
    config.iosStoreUrl = ReadAddress(Require(root, "iosStoreUrl", "iosStoreUrl"), "iosStoreUrl");
    config.privacyPolicyUrl =
        ReadAddress(Require(root, "privacyPolicyUrl", "privacyPolicyUrl"), "privacyPolicyUrl");
    return config;
}

std::string Describe(const std::string& fileName, const ConfigError& e)
{
    if (e.field.empty()) return fileName + ": the document " + e.what;
    return fileName + ": field '" + e.field + "' " + e.what;
}

} // namespace

GameConfigResult ParseGameConfig(std::string_view text, const std::string& fileName)
{
    GameConfigResult result;
    json root;
    try {
        // Stop deep nesting while parsing: copying such a document could overflow the stack.
        json::parser_callback_t limitDepth = [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) throw ConfigError{"", "is nested too deeply"};
            return true;
        };
        root = json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::exception& e) {
        result.error = fileName + ": not valid JSON: " + e.what();
        return result;
    } catch (const ConfigError& e) {
        result.error = Describe(fileName, e);
        return result;
    }
    try {
        result.config = Read(root);
    } catch (const ConfigError& e) {
        result.error = Describe(fileName, e);
    }
    return result;
}

GameConfigResult LoadGameConfig(const std::string& path)
{
    FileReadResult file = ReadWholeFile(path, FileLimit::kConfig, "the config file");
    if (!file.ok()) return {std::nullopt, file.error};
    return ParseGameConfig(file.text, path);
}

} // namespace engine
