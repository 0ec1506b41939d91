#pragma once
// The config file (assets/config.json): the advert ids, which the engine reads, and the parts the
// game reads (ConfigPart). Checked at start-up; every message names the file and the field.
#include "engine/io/json_check.h"
#include "engine/services/ad_service.h"

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The config file is one JSON object. The engine reads its "ads" member; the game adds a part for
// its own members (the stair rewards, the store addresses ...), so that one pass checks the whole
// file, refuses a member nobody owns and reports every problem once as FILE: /json/pointer: message.
struct ConfigPart
{
    std::string name;
    std::vector<std::string> fields; // the top-level members it owns
    // Reads and checks them (JsonAt::Refuse on a bad value); what it returns is the part's value.
    std::function<std::any(const JsonAt& root)> read;
    // Makes a value read from the file the one this run uses (Services::Install does it).
    std::function<void(const std::any& value)> use;
    // Forgets the value in use, as Services::Reset does for the engine's own.
    std::function<void()> reset;
};
// Registers a part for every later read of the config file.
void AddConfigPart(ConfigPart part);
const std::vector<ConfigPart>& ConfigParts();

struct ConfigResult
{
    std::optional<AdConfig> ads;
    std::map<std::string, std::any, std::less<>> parts; // by part name
    std::string error; // "FILE: /json/pointer: what is wrong"; empty on success
    explicit operator bool() const { return ads.has_value(); }
};

// `fileName` only names the source in messages.
ConfigResult ParseConfig(std::string_view text, const std::string& fileName);
ConfigResult LoadConfig(const std::string& path);

} // namespace engine
