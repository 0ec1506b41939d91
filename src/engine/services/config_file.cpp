/*
 * Turns the text of the config file into advert settings plus one value for each registered part.
 * LoadConfig reads the file and passes its text to ParseConfig, which parses it and runs Read over
 * the root object. Read gathers the member names owned by the parts, checks the root against them,
 * then runs the part readers and ReadAds. A part therefore has to be registered through
 * AddConfigPart before the file is parsed, or its members are not among the accepted names.
 */
#include "engine/services/config_file.h"

#include "engine/io/file_reader.h"
#include "engine/io/json_check.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxInterstitialFrequency = 1000;
constexpr int kMaxDepth = 16; // arrays and objects inside each other

std::string Expected(std::string_view what, const json& found)
{
    return "expected " + std::string(what) + ", found " + DescribeJson(found);
}

std::string ReadId(const JsonAt& at)
{
    const std::string& id = at.String();
    if (id.empty()) at.Refuse("must not be empty");
    // The unsigned type matters: bytes of 0x80 and above, as in UTF-8 letters, pass, while a
    // signed char would make them negative and so below the space.
    for (unsigned char c : id)
        if (c <= ' ' || c == 0x7f) at.Refuse("must not contain spaces or control characters");
    return id;
}

AdConfig ReadAds(const JsonAt& ads)
{
    ads.Object();
    ads.OnlyFields({"androidGameID", "iosGameID", "androidBannerID", "iosBannerID", "androidInterstitialID",
                    "iosInterstitialID", "androidRewardedVideoID", "iosRewardedVideoID",
                    "interstitialFrequency", "testMode", "enableBanner", "bannerPosition"});
    AdConfig c;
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
    // The optional members keep the AdConfig defaults when absent: test mode on, banner enabled,
    // banner at the bottom.
    if (std::optional<JsonAt> v = ads.Optional("testMode")) c.testMode = v->Bool();
    if (std::optional<JsonAt> v = ads.Optional("enableBanner")) c.enableBanner = v->Bool();
    if (std::optional<JsonAt> pos = ads.Optional("bannerPosition")) {
        // Comparing the JSON value itself lets a number or null fall through to the refusal
        // without a type check first. The match is case-sensitive.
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
        // Each rewarded id is compared with the interstitial ids of both platforms, not just its
        // own. ReadId has already read the member as a string, which get_ref needs.
        const JsonAt rewarded = ads.Member(key);
        const std::string& value = rewarded.value().get_ref<const std::string&>();
        if (value == c.androidInterstitialID || value == c.iosInterstitialID)
            rewarded.Refuse("must differ from the interstitial ids, found " + DescribeJson(rewarded.value()));
    }
    return c;
}

std::vector<ConfigPart>& Parts()
{
    // Built on first use, so a part can be registered during static initialisation of another
    // source file.
    static std::vector<ConfigPart> parts;
    return parts;
}

ConfigResult Read(const JsonAt& root)
{
    root.Object();
    // These views point into the strings of the registered parts, so the list must not change
    // while a read is running.
    std::vector<std::string_view> fields{"ads"};
    for (const ConfigPart& part : Parts())
        fields.insert(fields.end(), part.fields.begin(), part.fields.end());
    root.OnlyFields(fields);
    ConfigResult result;
    // The game's parts first: the file lists its members in that order.
    for (const ConfigPart& part : Parts()) result.parts[part.name] = part.read(root);
    result.ads = ReadAds(root.Required("ads"));
    return result;
}

} // namespace

void AddConfigPart(ConfigPart part) { Parts().push_back(std::move(part)); }

const std::vector<ConfigPart>& ConfigParts() { return Parts(); }

ConfigResult ParseConfig(std::string_view text, const std::string& fileName)
{
    ConfigResult result;
    JsonDocument document = ParseJsonText(text, fileName, kMaxDepth);
    if (!document.ok()) {
        result.error = document.error;
        return result;
    }
    // The lambda replaces the whole result, and only then is the message from CheckJson stored in
    // error. On a failure the values are cleared too, so a caller sees either a full config or
    // just the message.
    result.error = CheckJson(fileName, [&] { result = Read(JsonAt(*document.json)); });
    if (!result.error.empty()) {
        result.ads.reset();
        result.parts.clear();
    }
    return result;
}

ConfigResult LoadConfig(const std::string& path)
{
    FileReadResult file = ReadWholeFile(path, FileLimit::kConfig, "the config file");
    if (!file.ok()) {
        ConfigResult failed;
        failed.error = file.error;
        return failed;
    }
    return ParseConfig(file.text, path);
}

} // namespace engine
