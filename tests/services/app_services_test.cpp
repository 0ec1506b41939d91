/*
 * Checks the desktop app services in two ways: what their file check reports for an intact or
 * damaged folder of assets, and when the completion of an asynchronous check is run. The result of
 * such a check goes to a callback that runs later, on the thread that drives the frames. After
 * Shutdown the callbacks are dropped instead.
 */
#include "service_test_support.h"

#include "engine/services/asset_path.h"
#include "engine/services/internal/desktop_app_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A copy of the installed assets that a test may damage.
struct AssetCopy
{
    // The process id keeps test programs that run side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("sandmarch_assets_" + std::to_string(::getpid()));
    AssetCopy()
    {
        // Clears what an earlier run with the same id may have left, since copy_file fails on an
        // existing target.
        fs::remove_all(root);
        fs::create_directories(root / "i18n");
        fs::copy_file(engine::AssetPath("config.json"), root / "config.json");
        for (const char* code : {"en", "fr", "de", "es"})
            fs::copy_file(engine::AssetPath(std::string("i18n/") + code + ".json"),
                          root / "i18n" / (std::string(code) + ".json"));
    }
    ~AssetCopy() { fs::remove_all(root); }
};

} // namespace

TEST(AppServices, TheCheckVerifiesEveryInstalledDataFile)
{
    struct Case
    {
        const char* name;
        void (*damage)(const fs::path& root);
        engine::DependencyStatus expected;
        const char* file; // named in the message
    };
    // The invalid config is well-formed JSON with a list for bonusScore, so the check has to look
    // past the syntax. Opening the stream empties the file first, and the temporary closes it
    // before the check reads it.
    const Case cases[] = {
        {"intact", [](const fs::path&) {}, engine::DependencyStatus::Available, ""},
        {"config missing", [](const fs::path& r) { fs::remove(r / "config.json"); },
         engine::DependencyStatus::UnavailableMissing, "config.json"},
        {"config invalid",
         [](const fs::path& r) { std::ofstream(r / "config.json") << "{\"bonusScore\": []}"; },
         engine::DependencyStatus::UnavailableInvalid, "config.json"},
        {"table missing", [](const fs::path& r) { fs::remove(r / "i18n" / "de.json"); },
         engine::DependencyStatus::UnavailableMissing, "de.json"},
        {"table damaged", [](const fs::path& r) { std::ofstream(r / "i18n" / "es.json") << "{"; },
         engine::DependencyStatus::UnavailableInvalid, "es.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so damage does not carry over to the next.
        AssetCopy assets;
        c.damage(assets.root);
        engine::DependencyResult r = engine::DesktopAppServices::VerifyInstalledAssets(assets.root.string());
        EXPECT_EQ(r.status, c.expected) << r.message;
        EXPECT_NE(r.message.find(c.file), std::string::npos) << r.message;
        EXPECT_EQ(r.app != nullptr, c.expected == engine::DependencyStatus::Available);
    }
}

TEST(AppServices, TheCompletionArrivesOnTheMainThreadAtTheStartOfAFrame)
{
    servicetest::ServicesFixture f;
    auto app = std::make_unique<engine::DesktopAppServices>();
    // Keeps a way to reach the object after its ownership has moved to Services.
    engine::DesktopAppServices& services = *app;
    engine::Services::UseApp(std::move(app));

    std::thread::id completedOn;
    std::optional<engine::DependencyResult> result;
    services.CheckAndFixDependenciesAsync([&](const engine::DependencyResult& r) {
        completedOn = std::this_thread::get_id();
        result = r;
    });
    EXPECT_FALSE(result) << "never inside the call";
    ASSERT_TRUE(f.FramesUntil([&] { return result.has_value(); }, 100000));
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(result->status, engine::DependencyStatus::Available) << result->message;
    EXPECT_EQ(services.DefaultInstance(), result->app);
    EXPECT_EQ(services.pendingChecks(), 0u);
}

TEST(AppServices, ShutdownWaitsForRunningChecksAndDropsTheirCompletions)
{
    // Declared outside the block, so it outlives the services and can still be read after their
    // destructor has run.
    int completions = 0;
    {
        engine::DesktopAppServices services;
        for (int i = 0; i < 4; ++i)
            services.CheckAndFixDependenciesAsync([&](const engine::DependencyResult&) { ++completions; });
        services.Shutdown();
        EXPECT_EQ(services.pendingChecks(), 0u);
        // This local object is not handed to Services, so Poll is called by hand to show that no
        // completion was left waiting.
        services.Poll();
        services.CheckAndFixDependenciesAsync([&](const engine::DependencyResult&) { ++completions; });
    } // the destructor joins the last one
    EXPECT_EQ(completions, 0);
}
