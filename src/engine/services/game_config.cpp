/*
 * Reads the game's config into one GameConfig: stair rewards, crowd cap, advert ids and the
 * addresses to open. LoadGameConfig fetches the text and ParseGameConfig parses it, then Read
 * walks the root object and hands the nested pieces to ReadAds, ReadId and ReadAddress. These
 * helpers report a bad value through JsonAt::Refuse, and CheckJson turns that into the message in
 * the result. The outcome is a complete config or an error, with no partly filled config handed
 * out.
 */
#include "engine/services/game_config.h"

#include "engine/io/file_reader.h"
#include "engine/io/json_check.h"
#include "engine/services/browser_service.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxBonusScore = 1'000'000;
constexpr int kMaxInterstitialFrequency = 1000;
constexpr int kMaxDepth = 16; // arrays and objects inside each other
constexpr int kMinGeneratedCrowdCap = 20;

std::string Expected(std::string_view what, const json& found)
{
    return "expected " + std::string(what) + ", found " + DescribeJson(found);
}

std::string ReadId(const JsonAt& at)
{
    const std::string& id = at.String();
    if (id.empty()) at.Refuse("must not be empty");
    // Rejects codes 0 to 32 and 127, so tabs, line breaks and an inner or trailing space are
    // refused rather than trimmed.
    for (unsigned char c : id)
        if (c <= ' ' || c == 0x7f) at.Refuse("must not contain spaces or control characters");
    return id;
}

std::string ReadAddress(const JsonAt& at)
{
    // The type test comes first because get_ref needs a string. Passing true demands https, so a
    // plain http address is refused here even though IsOpenableAddress can accept one.
    if (!at.value().is_string() || !IsOpenableAddress(at.value().get_ref<const std::string&>(), true))
        at.Refuse(Expected("an https:// address with a host and no spaces", at.value()));
    return at.value().get<std::string>();
}

AdConfig ReadAds(const JsonAt& ads)
{
    ads.Object();
    ads.OnlyFields({"androidGameID", "iosGameID", "androidBannerID", "iosBannerID", "androidInterstitialID",
                    "iosInterstitialID", "androidRewardedVideoID", "iosRewardedVideoID",
                    "interstitialFrequency", "testMode", "enableBanner", "bannerPosition"});
    AdConfig c;
    // All eight ids go through Required, so the id defaults in AdConfig do not fill in for a
    // member left out of the file.
    auto id = [&](const char* key) { return ReadId(ads.Required(key)); };
    c.androidGameID = id("androidGameID");
    c.iosGameID = id("iosGameID");
    c.androidBannerID = id("androidBannerID");
    c.iosBannerID = id("iosBannerID");
    c.androidInterstitialID = id("androidInterstitialID");
    c.iosInterstitialID = id("iosInterstitialID");
    c.androidRewardedVideoID = id("androidRewardedVideoID");
    c.iosRewardedVideoID = id("iosRewardedVideoID");
    c.interstitialFrequency = ads.Required("interstitialFrequency").Int(0, kMaxInterstitialFrequency);
    if (std::optional<JsonAt> v = ads.Optional("testMode")) c.testMode = v->Bool();
    if (std::optional<JsonAt> v = ads.Optional("enableBanner")) c.enableBanner = v->Bool();
    if (std::optional<JsonAt> pos = ads.Optional("bannerPosition")) {
        // Only these two exact spellings count; "top" or a number ends in the refusal, which
        // quotes what was found.
        if (pos->value() == "TOP")
            c.bannerAtTop = true;
        else if (pos->value() == "BOTTOM")
            c.bannerAtTop = false;
        else
            pos->Refuse(Expected("\"TOP\" or \"BOTTOM\"", pos->value()));
    }
    // A skipped advert pays when its placement is an interstitial one, so a rewarded placement that
    // shares an interstitial id would hand out rewards for skipped videos.
    for (const char* key : {"androidRewardedVideoID", "iosRewardedVideoID"}) {
        // An iOS rewarded id equal to the Android interstitial id is refused as well. This runs
        // after the ids are read, since it needs both interstitial ids in c.
        const JsonAt rewarded = ads.Member(key);
        const std::string& value = rewarded.value().get_ref<const std::string&>();
        if (value == c.androidInterstitialID || value == c.iosInterstitialID)
            rewarded.Refuse("must differ from the interstitial ids, found " + DescribeJson(rewarded.value()));
    }
    return c;
}

GameConfig Read(const JsonAt& root)
{
    root.Object();
    root.OnlyFields(
        {"bonusScore", "generatedCrowdCap", "ads", "androidStoreUrl", "iosStoreUrl", "privacyPolicyUrl"});
    GameConfig config;
    const JsonAt bonus = root.Required("bonusScore");
    const std::size_t count = bonus.Array("an array of coin amounts");
    // The count has to match exactly, because the loop below writes count entries into a fixed
    // array of ten. It relies on Refuse not returning: an eleventh entry would land past the end.
    if (count != GameConfig::kBonusScoreCount)
        bonus.Refuse("holds " + std::to_string(count) + " entries, expected " +
                     std::to_string(GameConfig::kBonusScoreCount) + " (one per stair step)");
    for (std::size_t i = 0; i < count; ++i) config.bonusScore[i] = bonus.IntAt(i, 0, kMaxBonusScore);
    // Without this member the cap stays at the GameConfig default of 600; a given one is checked
    // against the bounds 20 and 100000.
    if (std::optional<JsonAt> cap = root.Optional("generatedCrowdCap"))
        config.generatedCrowdCap = cap->Int(kMinGeneratedCrowdCap, GameConfig::kMaxGeneratedCrowdCap);
    config.ads = ReadAds(root.Required("ads"));
    config.androidStoreUrl = ReadAddress(root.Required("androidStoreUrl"));
    config.iosStoreUrl = ReadAddress(root.Required("iosStoreUrl"));
    config.privacyPolicyUrl = ReadAddress(root.Required("privacyPolicyUrl"));
    return config;
}

} // namespace

GameConfigResult ParseGameConfig(std::string_view text, const std::string& fileName)
{
    GameConfigResult result;
    JsonDocument document = ParseJsonText(text, fileName, kMaxDepth);
    if (!document.ok()) {
        result.error = document.error;
        return result;
    }
    // The config is assigned only after Read has returned, so a refusal partway leaves it unset
    // and the result tests false. Unlike the advert ids, which are checked inside ReadAds, the
    // addresses come last, so an earlier bad member is reported before them.
    result.error = CheckJson(fileName, [&] { result.config = Read(JsonAt(*document.json)); });
    return result;
}

GameConfigResult LoadGameConfig(const std::string& path)
{
    FileReadResult file = ReadWholeFile(path, FileLimit::kConfig, "the config file");
    // A file that cannot be read gives the reader's message and no config, so the defaults do not
    // silently take its place.
    if (!file.ok()) return {std::nullopt, file.error};
    return ParseGameConfig(file.text, path);
}

} // namespace engine
