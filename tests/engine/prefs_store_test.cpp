/*
 * Checks a key-value preference store holding 32-bit integers and strings: first the store over
 * memory, then over a JSON file, and last through its static, process-wide access. Most file tests
 * take the same path: put a prefs.json in a fresh folder, open a store on it, then compare the
 * values read, the errors logged and the entries left behind. Loading and its error reports happen
 * while the store is being constructed, so error collectors, clocks and faults meant for loading
 * are set up before that. Saving happens at Flush, where a subclass of the real file system can
 * make one chosen step fail.
 */
#include "engine/core/log.h"
#include "engine/pref_save_step.h"
#include "engine/prefs/file_pref_backend.h"
#include "engine/prefs/memory_pref_backend.h"
#include "engine/prefs/posix_pref_file_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test under the test runner's temp dir, removed afterwards.
class TempFolder
{
public:
    // Joins the temp dir, a folder named after the process and one named Suite.Test. It has to run
    // inside a test, since current_test_info() is null elsewhere. Two objects alive in the same
    // test would share one path and the second would empty the first's folder, so tests that loop
    // over cases create theirs inside the loop body.
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterized tests contain slashes, which would nest further folders here; the
        // destructor's parent_path() would then no longer be the per-process folder.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // Per process, so that test runs of other checkouts on the machine never share a folder.
        path = fs::path(::testing::TempDir()) / ("sandmarch_prefs_" + std::to_string(::getpid())) / name;
        // Process numbers get reused, so a run that died earlier may have left a folder of this
        // very name. Removing a path that does not exist is no error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The overloads taking an error_code do not report file system errors by throwing; an
        // exception leaving a destructor would end the whole test process.
        fs::remove_all(path, ignored);
        fs::remove(path.parent_path(), ignored); // only once the last test's folder is gone
    }
    std::string Str() const { return path.string(); }
    // Only joins the path and creates nothing, so it also serves for names that must not exist
    // yet, such as "deeper/sandmarch".
    std::string File(const std::string& name) const { return (path / name).string(); }

    fs::path path;
};

// Binary mode keeps the bytes as they are, so comparisons also cover line ends and invalid UTF-8.
// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held before. The stream closes on return, so a store opened on the next
// line finds the whole text; the parent folder must exist already.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// What the store left in its folder, besides the lock file it always keeps.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "prefs.lock") names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order; sorting lets the tests compare with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Collects the errors logged on the prefs channel while it lives.
class PrefErrors
{
public:
    PrefErrors()
    {
        // The listener holds `this`, so the object must stay where it was constructed until its
        // destructor removes the listener. Messages are copied into strings, since a view does not
        // keep its text alive after the call.
        id = Log::AddListener([this](LogLevel level, std::string_view channel, std::string_view message) {
            if (level == LogLevel::Error && channel == "prefs") messages.emplace_back(message);
        });
    }
    ~PrefErrors() { Log::RemoveListener(id); }
    std::vector<std::string> messages;

private:
    int id = 0;
};

using Step = enginetest::PrefSaveStep;
using enginetest::ToString;

// The real file system, except that one chosen step of a save fails with EIO (after doing nothing),
// and temp files created are counted.
class FaultyFileSystem : public PosixPrefFileSystem
{
public:
    // May be changed while a store is using this object: the test keeps one shared pointer and the
    // backend another. With None, each step goes through to the real file system.
    Step failAt = Step::None;
    // Counts calls that get past the Create fault, so a creation made to fail is left out. Tests
    // read it as the number of save attempts that reached the disk.
    int filesCreated = 0;

    std::error_code CreateFile(const std::string& path, Handle& handle) override
    {
        if (failAt == Step::Create) return Fail();
        ++filesCreated;
        return PosixPrefFileSystem::CreateFile(path, handle);
    }
    std::error_code Write(Handle handle, std::string_view data) override
    {
        // A torn write: half the data reaches the temp file before the failure.
        if (failAt == Step::Write) {
            // The real result is dropped because the caller is told of a failure either way. The
            // half is rounded down: of 17 bytes, 8 are written.
            PosixPrefFileSystem::Write(handle, data.substr(0, data.size() / 2));
            return Fail();
        }
        return PosixPrefFileSystem::Write(handle, data);
    }
    std::error_code Sync(Handle handle) override
    {
        return failAt == Step::Sync ? Fail() : PosixPrefFileSystem::Sync(handle);
    }
    std::error_code Close(Handle handle) override
    {
        // The real close runs even when a failure is to be reported; otherwise each simulated
        // fault would leak an open handle.
        std::error_code closed = PosixPrefFileSystem::Close(handle);
        return failAt == Step::Close ? Fail() : closed;
    }
    std::error_code Rename(const std::string& from, const std::string& to) override
    {
        return failAt == Step::Rename ? Fail() : PosixPrefFileSystem::Rename(from, to);
    }
    std::error_code SyncFolder(const std::string& path) override
    {
        return failAt == Step::SyncFolder ? Fail() : PosixPrefFileSystem::SyncFolder(path);
    }

private:
    static std::error_code Fail() { return std::make_error_code(std::errc::io_error); }
};

// The store owns the backend, while the file system stays shared so that a test can switch faults
// on and off after opening. Without a second argument the backend is handed a null pointer. When
// this returns, the file has been read and any damage reported.
std::unique_ptr<PrefStore> OpenFileStore(const std::string& folder,
                                         std::shared_ptr<PrefFileSystem> fileSystem = nullptr)
{
    return std::make_unique<PrefStore>(std::make_unique<FilePrefBackend>(folder, std::move(fileSystem)));
}

// --- the store itself -----------------------------------------------------------------------------

TEST(PrefStore, MissingKeysAndOtherTypesReadAsTheDefault)
{
    PrefStore store;
    EXPECT_EQ(store.GetInt("COINS"), 0);
    EXPECT_EQ(store.GetInt("COINS", 7), 7);
    EXPECT_EQ(store.GetString("NAME"), "");
    EXPECT_EQ(store.GetString("NAME", "anon"), "anon");
    EXPECT_FALSE(store.HasKey("COINS"));

    store.SetInt("COINS", 120);
    store.SetString("NAME", "Ada");
    EXPECT_EQ(store.GetInt("COINS", 7), 120);
    EXPECT_EQ(store.GetString("NAME", "anon"), "Ada");
    // Two integers and texts read across types: 120 is not turned into "120" for a text reader,
    // and "Ada" spells no number, so both calls give the caller's default.
    EXPECT_EQ(store.GetString("COINS", "anon"), "anon");
    EXPECT_EQ(store.GetInt("NAME", 7), 7);
    EXPECT_TRUE(store.HasKey("COINS"));
    EXPECT_TRUE(store.HasKey("NAME"));

    // A setter of the other type replaces the value.
    store.SetString("COINS", "many");
    EXPECT_EQ(store.GetInt("COINS", 7), 7);
    EXPECT_EQ(store.GetString("COINS"), "many");

    store.DeleteKey("COINS");
    EXPECT_FALSE(store.HasKey("COINS"));
    EXPECT_TRUE(store.HasKey("NAME"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("NAME"));
    EXPECT_TRUE(store.Values().empty());
}

// Each case starts from a store loaded with A = 1 and S = "x". Loading leaves it clean, so the
// flag read afterwards comes from the one action. The type counts as part of the value: the text
// "1" over the integer 1 is a change, although the digits are the same.
TEST(PrefStore, OnlyRealChangesMakeTheStoreDirty)
{
    struct Case
    {
        const char* name;
        std::function<void(PrefStore&)> action;
        bool dirty;
    };
    const std::vector<Case> cases = {
        {"same int", [](PrefStore& s) { s.SetInt("A", 1); }, false},
        {"same string", [](PrefStore& s) { s.SetString("S", "x"); }, false},
        {"other int", [](PrefStore& s) { s.SetInt("A", 2); }, true},
        {"other string", [](PrefStore& s) { s.SetString("S", "y"); }, true},
        {"new key", [](PrefStore& s) { s.SetInt("B", 0); }, true},
        {"int over string", [](PrefStore& s) { s.SetInt("S", 0); }, true},
        {"string over int with the same digits", [](PrefStore& s) { s.SetString("A", "1"); }, true},
        {"delete missing key", [](PrefStore& s) { s.DeleteKey("B"); }, false},
        {"delete key", [](PrefStore& s) { s.DeleteKey("A"); }, true},
    };
    for (const auto& c : cases) {
        PrefStore store(std::make_unique<MemoryPrefBackend>(PrefMap{{"A", 1}, {"S", std::string("x")}}));
        c.action(store);
        EXPECT_EQ(store.IsDirty(), c.dirty) << c.name;
    }

    PrefStore empty;
    empty.DeleteAll();
    EXPECT_FALSE(empty.IsDirty()) << "DeleteAll of an empty store";
    empty.SetInt("A", 1);
    // Saving clears the flag set by SetInt, so the dirty state checked below can come only from
    // DeleteAll.
    ASSERT_TRUE(empty.Flush());
    empty.DeleteAll();
    EXPECT_TRUE(empty.IsDirty()) << "DeleteAll of a filled store";
}

TEST(PrefStore, FlushWritesOnlyWhenDirty)
{
    auto backend = std::make_unique<MemoryPrefBackend>();
    // Taken before the move, because the unique_ptr is null afterwards. The backend then belongs
    // to the store, so this reference is good only as long as the store lives.
    MemoryPrefBackend& saved = *backend;
    PrefStore store(std::move(backend));

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(saved.SaveCount(), 0);
    // A hundred sets fall on seven keys, K0 to K6, and still cost one save. K0 is last written at
    // i = 98, so setting it to its own value further down stores 98 over 98, which leaves the
    // store clean and the save count at 1.
    for (int i = 0; i < 100; ++i) store.SetInt("K" + std::to_string(i % 7), i);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(saved.SaveCount(), 1);
    EXPECT_EQ(saved.Saved(), store.Values());
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("K0", store.GetInt("K0"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(saved.SaveCount(), 1);
}

// The listener is told of calls, not of changes: the second identical SetInt and the deletion of a
// missing key are heard too, although neither would make a store dirty.
TEST(PrefStore, ListenerHearsEveryCallAndCanTellDeletes)
{
    PrefStore store;
    std::vector<std::string> heard;
    store.SetWriteListener([&heard](const PrefWrite& write) {
        std::string line;
        switch (write.kind) {
        case PrefWriteKind::Set:
            line = "set ";
            break;
        case PrefWriteKind::DeleteKey:
            line = "delete ";
            break;
        case PrefWriteKind::DeleteAll:
            line = "delete all";
            break;
        }
        // Appended for each kind of write, so the expected line "delete all" also shows that
        // DeleteAll comes with an empty key.
        line += write.key;
        // The value is a pointer, null for both kinds of delete. For a set it points to a variant,
        // and get_if gives null when that holds a text, which leads to the string branch.
        if (write.value) {
            if (const auto* n = std::get_if<std::int32_t>(write.value))
                line += "=" + std::to_string(*n);
            else
                line += "=\"" + std::get<std::string>(*write.value) + "\"";
        }
        heard.push_back(line);
    });
    store.SetInt("COINS", 5);
    store.SetInt("COINS", 5);
    store.SetString("LANG", "de");
    store.DeleteKey("COINS");
    store.DeleteKey("MISSING");
    store.DeleteAll();
    const std::vector<std::string> expected = {"set COINS=5",  "set COINS=5",    "set LANG=\"de\"",
                                               "delete COINS", "delete MISSING", "delete all"};
    EXPECT_EQ(heard, expected);
}

// --- the file ---------------------------------------------------------------------------------------

TEST(FilePrefs, RoundTripKeepsEveryValueAndWritesSortedHandEditableJson)
{
    TempFolder folder;
    // Picked to strain the JSON writing: both ends of the 32-bit range, an empty text, an empty
    // key, and a text with quotes, a newline, a backslash and characters of two and three UTF-8
    // bytes.
    const PrefMap values = {
        {"LEVEL", 3},
        {"COINS", 120},
        {"MIN", std::numeric_limits<std::int32_t>::min()},
        {"MAX", std::numeric_limits<std::int32_t>::max()},
        {"LanguageSaveFile", std::string("de")},
        {"EMPTY", std::string()},
        {"QUOTED", std::string("say \"hi\"\n\\ \xc3\xa9\xe2\x82\xac")},
        {"", std::string("empty key")},
    };
    {
        auto store = OpenFileStore(folder.Str());
        for (const auto& [key, value] : values) {
            if (const auto* n = std::get_if<std::int32_t>(&value))
                store->SetInt(key, *n);
            else
                store->SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(store->Flush());
    }
    // The writing store is gone by now, so these values can only have come from the file.
    EXPECT_EQ(OpenFileStore(folder.Str())->Values(), values);

    const std::string text = ReadText(folder.File("prefs.json"));
    auto json = nlohmann::json::parse(text);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["COINS"], 120);
    EXPECT_EQ(json["LanguageSaveFile"], "de");
    // The order is by bytes, not by alphabet: "LEVEL" comes before "LanguageSaveFile" because a
    // capital E (0x45) sorts before a small a (0x61). The search includes the quotes, so it finds
    // whole keys.
    EXPECT_LT(text.find("\"COINS\""), text.find("\"LEVEL\""));
    EXPECT_LT(text.find("\"LEVEL\""), text.find("\"LanguageSaveFile\""));
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json"});
}

TEST(FilePrefs, ReadsAHandWrittenFile)
{
    TempFolder folder;
    WriteText(folder.File("prefs.json"), R"({"COINS": 120, "LEVEL": 3,
        "LanguageSaveFile": "fr", "NEG": -4})");
    PrefErrors errors;
    auto store = OpenFileStore(folder.Str());
    EXPECT_EQ(store->GetInt("COINS"), 120);
    EXPECT_EQ(store->GetInt("LEVEL"), 3);
    EXPECT_EQ(store->GetInt("NEG"), -4);
    EXPECT_EQ(store->GetString("LanguageSaveFile"), "fr");
    EXPECT_FALSE(store->IsDirty());
    EXPECT_TRUE(errors.messages.empty());
}

TEST(FilePrefs, StringsThatAreNotUtf8DoNotBreakSaving)
{
    TempFolder folder;
    {
        auto store = OpenFileStore(folder.Str());
        // The literal is split because a hex escape takes in all hex digits that follow: written
        // together, \xff and b would be read as one escape, \xffb, too large for a char.
        store->SetString("BROKEN", "a\xff"
                                   "b");
        store->SetInt("COINS", 9);
        ASSERT_TRUE(store->Flush());
    }
    PrefErrors errors;
    auto store = OpenFileStore(folder.Str());
    EXPECT_EQ(store->GetInt("COINS"), 9);
    // The stray byte 0xff comes back as EF BF BD, the UTF-8 form of the replacement character
    // U+FFFD, with its neighbours a and b untouched. The saved file is thus valid UTF-8, and
    // loading it reports nothing.
    EXPECT_EQ(store->GetString("BROKEN"), "a\xef\xbf\xbd"
                                          "b");
    EXPECT_TRUE(errors.messages.empty());
}

TEST(FilePrefs, MissingFileAndFolderAreAFreshInstall)
{
    TempFolder temp;
    // Neither level of this path exists. Opening the store creates both folders, but prefs.json
    // appears only with the first flush of a change.
    const std::string folder = temp.File("deeper/sandmarch");
    PrefErrors errors;
    auto store = OpenFileStore(folder);
    EXPECT_TRUE(store->Values().empty());
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder + "/prefs.json")) << "nothing is written before a change";
    store->SetInt("LEVEL", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(fs::exists(folder + "/prefs.json"));
}

TEST(FilePrefs, FolderThatCannotBeCreatedIsReportedAndTheGameStillRuns)
{
    TempFolder temp;
    // An ordinary file in the middle of the path stops folder creation for each user, root
    // included, which removing write permission would not do.
    WriteText(temp.File("blocker"), "a file where the folder should be");
    const std::string folder = temp.File("blocker/sandmarch");
    PrefErrors errors;
    auto store = OpenFileStore(folder);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find(folder), std::string::npos) << errors.messages[0];
    store->SetInt("COINS", 4);
    EXPECT_EQ(store->GetInt("COINS"), 4);
    // With no folder to write to, the values still work in memory, while Flush reports failure and
    // the store stays dirty.
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->IsDirty());
}

TEST(FilePrefs, DamagedFileIsMovedAsideReportedOnceAndDefaultsUsed)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // The brackets are balanced and the root is an object, so this text is well-formed JSON; what
    // the case tries is the nesting, 100000 arrays deep.
    std::string deep = R"({"A": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Each text counts as damaged as a whole. The truncated one shows it: COINS had a readable 12
    // before the end, yet the store starts empty.
    const std::vector<Case> cases = {
        {"garbage", "this is not json {"},
        {"empty file", ""},
        {"truncated", R"({"COINS": 12)"},
        {"array root", "[1, 2, 3]"},
        {"number root", "42"},
        {"nested too deep", deep},
        {"invalid utf-8", "{\"NAME\": \"\xff\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("prefs.json");
        WriteText(file, c.text);

        PrefErrors errors;
        auto backend = std::make_unique<FilePrefBackend>(folder.Str());
        // Must come before the store takes the backend, because the constructor loads the file and
        // names the set-aside copy after this time: prefs.json.bad-1700000000.
        backend->SetClock([] { return std::int64_t{1700000000}; });
        PrefStore store(std::move(backend));

        const std::string aside = file + ".bad-1700000000";
        EXPECT_TRUE(store.Values().empty());
        EXPECT_EQ(ReadText(aside), c.text) << "the damaged file is kept as it was";
        EXPECT_FALSE(fs::exists(file));
        // A single message has to name both the damaged file and the place it went, so that a
        // player can find the old data.
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_NE(errors.messages[0].find(file), std::string::npos) << errors.messages[0];
        EXPECT_NE(errors.messages[0].find(aside), std::string::npos) << errors.messages[0];

        // Play goes on from defaults and saves a fresh file next to the kept one.
        store.SetInt("COINS", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(OpenFileStore(folder.Str())->GetInt("COINS"), 1);
        EXPECT_EQ(ReadText(aside), c.text);
    }
}

// A hand edit that gets one value wrong costs that value only: it is reported once with what was
// found, the key starts from its default, every other key keeps its value, and the file as it was is
// kept beside it before the next save replaces it.
TEST(FilePrefs, AValueOfTheWrongTypeCostsOnlyItsKey)
{
    struct Case
    {
        const char* value;
        const char* found; // in the message
    };
    // The whole numbers sit one step outside the range: 2147483647 would still fit and 2147483648
    // does not, and likewise below -2147483648. The 30-digit number is too long for a 64-bit
    // integer, so it is read as a floating-point value and quoted in that form,
    // 1.2345678901234568e+29.
    const Case cases[] = {
        {"null", "\"COINS\" holds null"},
        {"true", "\"COINS\" holds a boolean"},
        {"1.5", "\"COINS\" holds the number 1.5, not a whole number"},
        {"1e30", "\"COINS\" holds the number 1e+30, beyond 32 bits"},
        {"2147483648", "\"COINS\" holds the number 2147483648, beyond 32 bits"},
        {"-2147483649", "\"COINS\" holds the number -2147483649, beyond 32 bits"},
        {"123456789012345678901234567890",
         "\"COINS\" holds the number 1.2345678901234568e+29, beyond 32 bits"},
        {"[3]", "\"COINS\" holds an array"},
        {"{\"n\": 3}", "\"COINS\" holds an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempFolder folder;
        const std::string file = folder.File("prefs.json");
        // The case's value is pasted in as raw JSON. COINS stands between other keys, so the test
        // also shows that reading goes on after the bad one.
        const std::string text = std::string(R"({"CURCHARACTER": 3, "COINS": )") + c.value +
                                 R"(, "ITEMUNLOCKED3": 1, "LEVEL": 41, "LanguageSaveFile": "de"})";
        WriteText(file, text);
        PrefErrors errors;
        auto backend = std::make_unique<FilePrefBackend>(folder.Str());
        backend->SetClock([] { return std::int64_t{1700000000}; });
        PrefStore store(std::move(backend));

        EXPECT_EQ(store.Values(), (PrefMap{{"CURCHARACTER", 3},
                                           {"ITEMUNLOCKED3", 1},
                                           {"LEVEL", 41},
                                           {"LanguageSaveFile", std::string("de")}}));
        ASSERT_EQ(errors.messages.size(), 1u);
        EXPECT_NE(errors.messages[0].find(file + ": " + c.found), std::string::npos) << errors.messages[0];
        EXPECT_NE(errors.messages[0].find(file + ".bad-1700000000"), std::string::npos) << errors.messages[0];
        // Unlike a file with a syntax error, this one is still usable, but the next save will
        // write it without COINS. The copy therefore holds the complete original text, bad value
        // included.
        EXPECT_EQ(ReadText(file + ".bad-1700000000"), text);

        store.SetInt("LEVEL", 42);
        ASSERT_TRUE(store.Flush());
        auto reopened = OpenFileStore(folder.Str());
        EXPECT_EQ(reopened->GetInt("LEVEL"), 42);
        EXPECT_EQ(reopened->GetInt("CURCHARACTER"), 3);
        EXPECT_FALSE(reopened->HasKey("COINS"));
        EXPECT_EQ(ReadText(file + ".bad-1700000000"), text) << "the kept copy is never replaced";
    }
}

// What another tool or a hand edit may write for a number reads as that number, with no complaint.
TEST(FilePrefs, QuotedNumbersAndWholeFloatsReadAsTheNumberTheySpell)
{
    TempFolder folder;
    // Conversion happens when a value is read, not when it is loaded: "500" stays stored as text,
    // so GetInt gives 500 and GetString gives "500". Surrounding spaces and a plus sign are
    // accepted, and 2.0 counts as the integer 2. BIG is one past the 32-bit maximum, so GetInt
    // falls back to the default.
    WriteText(folder.File("prefs.json"),
              R"({"COINS": "500", "LEVEL": 2.0, "SOUNDS": " -1 ", "CURCHARACTER": "+4",
                                            "NAME": "Ada", "BIG": "2147483648"})");
    PrefErrors errors;
    auto store = OpenFileStore(folder.Str());
    EXPECT_EQ(store->GetInt("COINS"), 500);
    EXPECT_EQ(store->GetInt("LEVEL"), 2);
    EXPECT_EQ(store->GetInt("SOUNDS"), -1);
    EXPECT_EQ(store->GetInt("CURCHARACTER"), 4);
    EXPECT_EQ(store->GetString("COINS"), "500") << "a text stays a text for a text reader";
    EXPECT_EQ(store->GetInt("NAME", 7), 7);
    EXPECT_EQ(store->GetInt("BIG", 7), 7) << "beyond 32 bits is no number of the store";
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json"});
}

// A damaged file that cannot be set aside (a read-only folder) must survive the run: saving it over
// would lose for good whatever the player had in it.
TEST(FilePrefs, WhenTheDamagedFileCannotBeSetAsideNothingIsSaved)
{
    struct Case
    {
        const char* name;
        Step failAt; // the step that fails from the start
        std::string text;
    };
    // Two ways of setting aside are covered. A file damaged as a whole is moved, so a failing
    // rename stops it; a file with one bad key is copied, which takes the create and sync steps of
    // writing a new file.
    const Case cases[] = {
        {"damaged file, rename fails", Step::Rename, "this is not json {"},
        {"one bad key, the copy cannot be written", Step::Create, R"({"COINS": null, "LEVEL": 9})"},
        {"one bad key, the copy cannot be synced", Step::Sync, R"({"COINS": null, "LEVEL": 9})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("prefs.json");
        WriteText(file, c.text);
        auto faulty = std::make_shared<FaultyFileSystem>();
        // Set before the store exists, because the attempt to set the file aside is made while it
        // opens.
        faulty->failAt = c.failAt;
        PrefErrors errors;
        {
            PrefStore store(std::make_unique<FilePrefBackend>(folder.Str(), faulty));
            store.SetInt("COINS", 5);
            EXPECT_FALSE(store.Flush());
            faulty->failAt = Step::None; // even once the disk works again
            // The refusal lasts for the whole run. Letting this flush through would replace the
            // only copy of the player's data with a file holding just COINS = 5.
            EXPECT_FALSE(store.Flush());
        }
        EXPECT_EQ(ReadText(file), c.text);
        // Also shows that a copy that failed halfway leaves no partial file behind.
        EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json"});
        ASSERT_EQ(errors.messages.size(), 1u) << "said once, at the start";
        EXPECT_NE(errors.messages[0].find("this run will not save"), std::string::npos) << errors.messages[0];
    }
}

TEST(FilePrefs, ASyntaxErrorIsReportedWithItsLineAndColumn)
{
    TempFolder folder;
    WriteText(folder.File("prefs.json"), "{\n  \"COINS\": 12,\n  oops\n}\n");
    PrefErrors errors;
    OpenFileStore(folder.Str());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("line 3, column 3"), std::string::npos) << errors.messages[0];
}

// Each writer has a temporary file of its own; one left by a run that died mid-save goes once the
// folder is ours.
TEST(FilePrefs, TemporaryFilesAreNamedPerProcessAndStaleOnesRemoved)
{
    // Three leftovers lie in the folder before opening: a temporary file without a process number,
    // one with another run's number, and a set-aside copy. The first two go; the copy must stay,
    // since it may hold the player's only old data.
    TempFolder folder;
    WriteText(folder.File("prefs.json.tmp"), "{}");
    WriteText(folder.File("prefs.json.tmp-4000000"), "{}");
    WriteText(folder.File("prefs.json.bad-1"), "kept");
    auto store = OpenFileStore(folder.Str());
    // The cast holds because OpenFileStore builds its stores on a FilePrefBackend.
    auto& backend = static_cast<FilePrefBackend&>(store->Backend());
    EXPECT_EQ(backend.TempPath(), folder.File("prefs.json.tmp-" + std::to_string(::getpid())));
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json.bad-1"});
    EXPECT_TRUE(fs::exists(folder.File("prefs.lock")));
}

TEST(FilePrefs, ValidFilesAtTheEdgesLoad)
{
    struct Case
    {
        const char* name;
        std::string text;
        PrefMap expected;
    };
    const std::vector<Case> cases = {
        {"empty object", "{}", {}},
        {"int and string mix",
         R"({"COINS": 7, "LanguageSaveFile": "de"})",
         {{"COINS", 7}, {"LanguageSaveFile", std::string("de")}}},
        {"int32 bounds",
         R"({"MAX": 2147483647, "MIN": -2147483648})",
         {{"MAX", 2147483647}, {"MIN", std::numeric_limits<std::int32_t>::min()}}},
        {"digits in a string stay a string", R"({"LEVEL": "3"})", {{"LEVEL", std::string("3")}}},
        {"whitespace and escapes",
         " \n{ \"K\\u00e9\" : \"\\u20ac\" }\n ",
         {{"K\xc3\xa9", std::string("\xe2\x82\xac")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteText(folder.File("prefs.json"), c.text);
        PrefErrors errors;
        EXPECT_EQ(OpenFileStore(folder.Str())->Values(), c.expected);
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json"});
    }
}

TEST(FilePrefs, UnreadableFileIsMovedAsideToo)
{
    TempFolder folder;
    // A folder bearing the file's name exists but cannot be read as a file, whoever runs the test.
    // It can still be renamed like a file.
    fs::create_directory(folder.File("prefs.json"));
    PrefErrors errors;
    auto store = OpenFileStore(folder.Str());
    EXPECT_TRUE(store->Values().empty());
    ASSERT_EQ(errors.messages.size(), 1u);
    std::vector<std::string> entries = FolderEntries(folder.path);
    ASSERT_EQ(entries.size(), 1u);
    // The real clock is in use here, so the number at the end is unknown and only the start of the
    // name is compared.
    EXPECT_EQ(entries[0].rfind("prefs.json.bad-", 0), 0u) << entries[0];
}

TEST(FilePrefs, MovingAsideNeverOverwritesAnEarlierDamagedFile)
{
    TempFolder folder;
    const std::string file = folder.File("prefs.json");
    // With the clock fixed at 1000, the plain name and the first numbered one are taken, so the
    // third file has to end up as .bad-1000-2.
    WriteText(file + ".bad-1000", "first");
    WriteText(file + ".bad-1000-1", "second");
    WriteText(file, "third");
    PrefErrors errors;
    auto backend = std::make_unique<FilePrefBackend>(folder.Str());
    backend->SetClock([] { return std::int64_t{1000}; });
    PrefStore store(std::move(backend));
    EXPECT_EQ(ReadText(file + ".bad-1000"), "first");
    EXPECT_EQ(ReadText(file + ".bad-1000-1"), "second");
    EXPECT_EQ(ReadText(file + ".bad-1000-2"), "third");
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find(file + ".bad-1000-2"), std::string::npos) << errors.messages[0];
}

// --- atomic replace ---------------------------------------------------------------------------------

TEST(FilePrefs, FailedStepLeavesExactlyTheOldOrTheNewFile)
{
    struct Case
    {
        Step failAt;
        bool newFileInPlace;
    };
    // The folder sync is the one step after the rename, so there the new file is already in place
    // although the save counts as failed. A failure at an earlier step must leave the old file
    // byte for byte.
    const std::vector<Case> cases = {
        {Step::Create, false}, {Step::Write, false},  {Step::Sync, false},
        {Step::Close, false},  {Step::Rename, false}, {Step::SyncFolder, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.failAt));
        TempFolder folder;
        const std::string file = folder.File("prefs.json");
        auto fileSystem = std::make_shared<FaultyFileSystem>();
        auto store = OpenFileStore(folder.Str(), fileSystem);
        store->SetInt("COINS", 1);
        // A first save without faults gives the case a known old file to compare with.
        ASSERT_TRUE(store->Flush());
        const std::string oldText = ReadText(file);

        store->SetInt("COINS", 2);
        store->SetString("LanguageSaveFile", "de");
        fileSystem->failAt = c.failAt;
        PrefErrors errors;
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(errors.messages.size(), 1u);
        EXPECT_TRUE(store->IsDirty()) << "a failed save is retried";
        EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"prefs.json"})
            << "no temp file is left";
        if (c.newFileInPlace) {
            EXPECT_EQ(OpenFileStore(folder.Str())->GetInt("COINS"), 2);
        } else {
            EXPECT_EQ(ReadText(file), oldText);
        }

        fileSystem->failAt = Step::None;
        // No setter is called in between: the store is still dirty from the failed save, so this
        // flush alone must bring both changes to disk.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->IsDirty());
        auto reopened = OpenFileStore(folder.Str());
        EXPECT_EQ(reopened->GetInt("COINS"), 2);
        EXPECT_EQ(reopened->GetString("LanguageSaveFile"), "de");
    }
}

TEST(FilePrefs, AFailureThatPersistsIsLoggedOncePerRun)
{
    TempFolder folder;
    auto fileSystem = std::make_shared<FaultyFileSystem>();
    auto store = OpenFileStore(folder.Str(), fileSystem);
    PrefErrors errors;
    fileSystem->failAt = Step::Sync;
    store->SetInt("COINS", 1);
    // The fault is at the sync, after the temporary file is created, so five flushes create five
    // files but log one message.
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store->Flush());
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(fileSystem->filesCreated, 5) << "every frame tries again";

    fileSystem->failAt = Step::None;
    // A successful save ends the run of failures, so the next failure is logged as a new one.
    EXPECT_TRUE(store->Flush());
    fileSystem->failAt = Step::Rename;
    store->SetInt("COINS", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(errors.messages.size(), 2u) << "a new run of failures is reported again";
    fileSystem->failAt = Step::None;
}

TEST(FilePrefs, ManySetsInOneFrameGiveOneWrite)
{
    TempFolder folder;
    auto fileSystem = std::make_shared<FaultyFileSystem>();
    auto store = OpenFileStore(folder.Str(), fileSystem);
    // The names run from BONUS0COUNT to BONUS9COUNT, each set ten times. BONUS1COUNT ends at 91,
    // and setting it to 91 again below must not cause a second file.
    for (int i = 0; i < 100; ++i) store->SetInt("BONUS" + std::to_string(i % 10) + "COUNT", i);
    EXPECT_EQ(fileSystem->filesCreated, 0) << "setters do not write";
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(fileSystem->filesCreated, 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("BONUS1COUNT", store->GetInt("BONUS1COUNT"));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(fileSystem->filesCreated, 1) << "clean flushes and unchanged sets do not write";
}

// --- where the file lives -------------------------------------------------------------------------

class ScopedEnv
{
public:
    // A null value unsets the variable, which differs from setting it to an empty string. The name
    // is kept as a pointer, so it must outlive the object, as the literals used here do. The
    // environment belongs to the whole process, so the change is seen outside the test's own scope
    // too.
    ScopedEnv(const char* variable, const char* value) : name(variable)
    {
        // Copied into a string at once, because the setenv or unsetenv that follows may invalidate
        // what getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    // Empty when the variable was not set at all, so that the destructor unsets it again and does
    // not leave it behind as an empty string.
    std::optional<std::string> previous;
};

TEST(FilePrefs, DefaultFolderFollowsXdgDataHome)
{
    struct Case
    {
        const char* dataHome;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is followed; unset, empty and relative values all lead to the
    // folder under HOME.
    const std::vector<Case> cases = {
        {"/data/home", "/data/home/sandmarch"},
        {nullptr, "/home/player/.local/share/sandmarch"},
        {"", "/home/player/.local/share/sandmarch"},
        {"relative/dir", "/home/player/.local/share/sandmarch"},
    };
    // Fixed so that the fallback path is the same on each machine. It stays set for the whole
    // loop, while XDG_DATA_HOME is restored after each case.
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(FilePrefBackend::DefaultFolder(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

// --- the facade -------------------------------------------------------------------------------------

TEST(PrefsFacade, StartsInMemoryAndFlushesAStoreItReplaces)
{
    // The facade's store is shared by the whole process; this puts a fresh one in memory, whatever
    // was in use before.
    Prefs::Use(nullptr);
    Prefs::SetInt("COINS", 3);
    EXPECT_EQ(Prefs::GetInt("COINS"), 3);
    EXPECT_TRUE(Prefs::Flush());

    TempFolder folder;
    Prefs::Use(OpenFileStore(folder.Str()));
    EXPECT_FALSE(Prefs::HasKey("COINS")) << "the new store starts from its own file";
    Prefs::SetString("LanguageSaveFile", "it");
    Prefs::SetInt("LEVEL", 4);
    Prefs::DeleteKey("LEVEL");
    // The test never flushes the file store itself: replacing it must do so, or the reopened store
    // below would not find "it". LEVEL was set and deleted before that save, so it must not be in
    // the file.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("LanguageSaveFile"));

    auto reopened = OpenFileStore(folder.Str());
    EXPECT_EQ(reopened->GetString("LanguageSaveFile"), "it");
    EXPECT_FALSE(reopened->HasKey("LEVEL"));
}

} // namespace
} // namespace engine
