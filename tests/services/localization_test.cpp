/*
 * Tests the JSON word tables and the choice of language. JsonLocalization picks its language while
 * it is constructed, from the stored preference or else the locale variables, so each test sets up
 * the environment and preferences first and creates the service afterwards. Log messages are
 * captured to check how often and how clearly problems are reported. The table parser is also
 * called directly with oversized or malformed text.
 */
#include "service_test_support.h"

#include "engine/services/asset_path.h"
#include "engine/services/json_localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnv
{
public:
    // Clears all three variables before setting LANG, so an LC_ALL from the machine running the
    // tests can't override the value under test. A null lang leaves all of them unset.
    explicit LocaleEnv(const char* lang)
    {
        for (const char* var : kVars) {
            const char* v = std::getenv(var);
            // An unset variable is kept as nullopt, which stays distinct from one set to an empty
            // text, so the destructor can restore either state.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(var);
        }
        if (lang) setenv("LANG", lang, 1);
    }
    ~LocaleEnv()
    {
        for (size_t i = 0; i < std::size(kVars); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }

private:
    // saved_[i] belongs to kVars[i], so both loops must walk this list in the same order.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// Returns the ids of one shipped table. A table that fails to load records a test failure and
// gives an empty set, so the caller's comparison still runs.
std::set<std::string> Ids(const std::string& code)
{
    std::string error;
    auto table = engine::JsonLocalization::LoadTable(engine::AssetPath("i18n/" + code + ".json"), error);
    EXPECT_TRUE(table) << error;
    std::set<std::string> ids;
    if (table)
        for (auto& [id, text] : *table) ids.insert(id);
    return ids;
}

} // namespace

TEST(Localization, TheFourTablesHoldTheSameIdsAndEveryCaptionOfTheScreens)
{
    std::set<std::string> english = Ids("en");
    // Comparing whole sets finds ids missing from a translation as well as ids that only the
    // translation has.
    for (const char* code : {"fr", "de", "es"}) EXPECT_EQ(Ids(code), english) << code;
    for (const char* id :
         {"menu_play", "menu_shop", "menu_add", "menu_powerup", "menu_free", "setting_title",
          "setting_privacy", "game_level", "game_level_complete", "game_nothanks", "game_level_fail",
          "game_level_skip", "game_level_retry", "review_title", "review_rateus", "shop_opennow"})
        EXPECT_TRUE(english.contains(id)) << id;
}

TEST(Localization, AMissingIdShowsItselfAndWarnsOncePerId)
{
    servicetest::ServicesFixture f;
    LocaleEnv env("en_GB.UTF-8");
    engine::JsonLocalization l;
    // Capturing starts after the service exists, so messages from its construction are not
    // counted. Of the three failed lookups below, two use the same id, which leaves two log lines.
    servicetest::LogCapture log;
    EXPECT_EQ(l.GetText("menu_play"), "TAP TO PLAY");
    EXPECT_EQ(l.GetText("no_such_id"), "no_such_id");
    EXPECT_EQ(l.GetText("no_such_id"), "no_such_id");
    EXPECT_EQ(l.GetText("another_missing"), "another_missing");
    EXPECT_EQ(log.Count("no_such_id"), 1);
    EXPECT_EQ(log.Count("another_missing"), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Localization, FirstRunTakesTheSystemLanguageAndKeepsTheChoice)
{
    struct Case
    {
        const char* lang;
        const char* stored; // already in the store, or null
        const char* expected;
    };
    // A stored "es" wins over a German system, and a stored "xx", which is not a usable language,
    // gives way to the system's French. Systems without a matching table, such as ja_JP or C, end
    // up with English.
    for (auto [lang, stored, expected] :
         {Case{"fr_FR.UTF-8", nullptr, "fr"}, Case{"de_DE", nullptr, "de"}, Case{"es", nullptr, "es"},
          Case{"ja_JP.UTF-8", nullptr, "en"}, Case{"C", nullptr, "en"}, Case{"de_DE.UTF-8", "es", "es"},
          Case{"fr_FR.UTF-8", "xx", "fr"}}) {
        SCOPED_TRACE(lang);
        servicetest::ServicesFixture f;
        LocaleEnv env(lang);
        // Must come before the service is created, because the constructor reads the stored
        // language.
        if (stored) engine::Prefs::SetString(engine::LocalizationService::kLanguageKey, stored);
        engine::JsonLocalization l;
        EXPECT_EQ(l.language(), expected);
        // The choice is written back at once, so in the last case "xx" in the store has become
        // "fr".
        EXPECT_EQ(engine::Prefs::GetString(engine::LocalizationService::kLanguageKey), expected);
    }
}

TEST(Localization, LcAllWinsOverLang)
{
    LocaleEnv env("fr_FR.UTF-8");
    // LocaleEnv has already saved LC_ALL, so its destructor also undoes this change. Only the
    // language part counts: de_AT.UTF-8 gives "de".
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(engine::JsonLocalization::SystemLanguage(), "de");
}

TEST(Localization, SwitchingLanguageChangesTextsAndIsStored)
{
    servicetest::ServicesFixture f;
    LocaleEnv env("en_US.UTF-8");
    engine::JsonLocalization l;
    EXPECT_EQ(l.GetText("game_level"), "LEVEL");
    EXPECT_TRUE(l.SetLanguage("es"));
    EXPECT_EQ(l.GetText("game_level"), "NIVEL");
    // The key is spelled out instead of taken from kLanguageKey, so changing the stored name,
    // which would orphan saved choices, fails this test.
    EXPECT_EQ(engine::Prefs::GetString("LanguageSaveFile"), "es");
    servicetest::LogCapture log;
    EXPECT_FALSE(l.SetLanguage("xx"));
    EXPECT_EQ(l.language(), "es");
}

TEST(Localization, ADamagedTableFallsBackToEnglishWithAnErrorNamingTheFile)
{
    servicetest::ServicesFixture f;
    LocaleEnv env("fr_FR.UTF-8");
    fs::path dir = fs::temp_directory_path() / ("sandmarch_i18n_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // "PLAY" differs from the shipped English text "TAP TO PLAY", which shows that the fallback
    // came from this folder.
    std::ofstream(dir / "en.json") << R"({"menu_play": "PLAY"})";
    std::ofstream(dir / "fr.json") << R"({"menu_play": 3})";
    // Has to exist before the service, since the error about the French table is expected as the
    // first line and may be logged during construction.
    servicetest::LogCapture log;
    engine::JsonLocalization l(dir.string());
    EXPECT_EQ(l.GetText("menu_play"), "PLAY");
    EXPECT_EQ(l.language(), "en");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(
        log.lines[0].message.find((dir / "fr.json").string() + ": /menu_play: expected a string, found 3"),
        std::string::npos)
        << log.lines[0].message;
    fs::remove_all(dir);
}

// Tables that once crashed the start (deep nesting) or flooded the log (a value printed whole): each
// is refused with one short line that names the file and the field.
TEST(Localization, HostileTablesAreRefusedWithAShortMessage)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected; // part of the message
    };
    // Brackets are balanced, so the array is valid JSON and has to be refused for its depth.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Builds an array of 500001 ones, about a million characters, which must not be copied into
    // the error message.
    std::string bigArray = "[1";
    for (int i = 0; i < 500000; ++i) bigArray += ",1";
    bigArray += "]";
    // The nested objects have no keys, so they fail as syntax before depth matters. In a JSON
    // pointer "/" is written ~1 and "~" is written ~0, so the id a/b~c is reported as /a~1b~0c.
    const std::vector<Case> cases = {
        {"deep array under an id", R"({"menu_play": )" + deep + "}", "nested more than 8 levels deep"},
        {"deep array as the document", deep, "nested more than 8 levels deep"},
        {"deep objects", std::string(50000, '{') + std::string(50000, '}'), "not valid JSON"},
        {"huge non-string value", R"({"menu_play": )" + bigArray + "}",
         "/menu_play: expected a string, found an array"},
        {"huge number", R"({"menu_play": )" + std::string(100000, '1') + "}", "number overflow"},
        {"slash and tilde in the id", R"({"a/b~c": 1})", "/a~1b~0c: expected a string, found 1"},
        {"null value", R"({"menu_play": null})", "/menu_play: expected a string, found null"},
        {"array document", R"(["menu_play"])",
         "/: expected one object mapping word ids to texts, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::JsonLocalization::ParseTable(c.text, "en.json", error));
        EXPECT_EQ(error.rfind("en.json: ", 0), 0u) << error;
        // The printed message is cut to 300 characters so that a failure here doesn't flood the
        // test output.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 400u);
    }
}
