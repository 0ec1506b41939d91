// The preference file must come back as exactly the last save or the one before it when the power
// goes at any step of a save, on a disk that loses whatever was not synced.
#include "reliability/power_cut_file_system.h"

#include "engine/core/log.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reliability {
namespace {

using Step = PowerCutFileSystem::Step;

using enginetest::ToString;

constexpr const char* kFolder = "/saves";

std::unique_ptr<engine::PrefStore> Open(const std::shared_ptr<PowerCutFileSystem>& disk)
{
    return std::make_unique<engine::PrefStore>(std::make_unique<engine::FilePrefBackend>(kFolder, disk));
}

TEST(PrefsPowerCut, CutAtAnyStepOfASaveLeavesTheOldStateOrTheNewOneNeverAMix)
{
    struct Case
    {
        Step cutBefore;
        bool keepUnsyncedNames;
        bool expectNew;
    };
    const std::vector<Case> cases = {
        // The temp file's data never reached the disk: whatever its name, the old file stands.
        {Step::Sync, false, false},
        {Step::Sync, true, false},
        // Synced but not yet renamed.
        {Step::Rename, false, false},
        {Step::Rename, true, false},
        // Renamed, but the folder was not synced: the rename is lost, or it survived with synced data.
        {Step::SyncFolder, false, false},
        {Step::SyncFolder, true, true},
        // The whole save ran.
        {Step::None, false, true},
        {Step::None, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cut before ") + ToString(c.cutBefore) +
                     (c.keepUnsyncedNames ? ", unsynced names kept" : ", unsynced names dropped"));
        auto disk = std::make_shared<PowerCutFileSystem>(c.keepUnsyncedNames);
        {
            auto store = Open(disk);
            store->SetInt("COINS", 30);
            store->SetInt("SOAKCOUNT", 10);
            ASSERT_TRUE(store->Flush());
            store->SetInt("COINS", 33);
            store->SetInt("SOAKCOUNT", 11);
            store->SetString("LanguageSaveFile", "de");
            disk->CutBefore(c.cutBefore);
            EXPECT_EQ(store->Flush(), c.cutBefore == Step::None);
            disk->PowerCut();
            // The dying store's destructor flush also ran into the cut; nothing it does counts.
            disk->CutBefore(Step::Create);
        }
        disk->PowerCut();

        const int errorsBefore = engine::Log::ErrorCount();
        auto reopened = Open(disk);
        EXPECT_EQ(engine::Log::ErrorCount(), errorsBefore) << "the file after the cut must be valid";
        for (const std::string& name : disk->Names())
            EXPECT_EQ(name.find(".bad-"), std::string::npos) << name << ": nothing was moved aside";
        const engine::PrefMap expected =
            c.expectNew
                ? engine::PrefMap{{"COINS", 33}, {"LanguageSaveFile", std::string("de")}, {"SOAKCOUNT", 11}}
                : engine::PrefMap{{"COINS", 30}, {"SOAKCOUNT", 10}};
        EXPECT_EQ(reopened->Values(), expected);

        // A leftover temp file must not get in the way of the next save.
        reopened->SetInt("COINS", 36);
        EXPECT_TRUE(reopened->Flush());
        disk->PowerCut();
        EXPECT_EQ(Open(disk)->GetInt("COINS"), 36);
    }
}

} // namespace
} // namespace reliability
