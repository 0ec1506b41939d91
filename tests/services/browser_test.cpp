/*
 * Checks how a web address travels from the openable test to xdg-open. An address must pass
 * IsOpenableAddress, becomes one element of an argument vector, and is recorded by DesktopBrowser
 * when OpenURL accepts it. The launch test puts a small script named xdg-open at the front of PATH
 * and reads back what that script received, so the real process path is covered without opening a
 * browser. The headless test covers the same object when it only records.
 */
#include "engine/services/internal/desktop_browser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

TEST(Browser, OnlyPlainWebAddressesAreOpenable)
{
    struct Case
    {
        const char* address;
        bool ok;
    };
    for (auto [address, ok] :
         {Case{"https://example.com/privacy", true}, Case{"http://example.com", true},
          Case{"HTTPS://Example.com/a?b=c&d=e#f", true}, Case{"https://", false},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"--help", false},
          Case{"https://a.com/x y", false}, Case{"https://a.com/\n", false},
          Case{"https://a.com/\"q\"", false}, Case{"https://-bad.com", false}, Case{"", false}}) {
        EXPECT_EQ(engine::IsOpenableAddress(address), ok) << address;
    }
    // The second argument narrows the rule to https, so the plain http address accepted in the
    // table above is refused here.
    EXPECT_FALSE(engine::IsOpenableAddress("http://example.com", true)) << "https only when asked";
}

TEST(Browser, TheAddressIsOneArgumentOfXdgOpen)
{
    // The address is full of characters a shell would act on: &, $( ), ; and $IFS. It must come
    // out of CommandFor unchanged.
    std::string tricky = "https://example.com/a?x=1&y=$(touch$IFS/tmp/pwned);echo";
    EXPECT_EQ(engine::DesktopBrowser::CommandFor(tricky), (std::vector<std::string>{"xdg-open", tricky}));
}

// Runs a stand-in xdg-open found through PATH that writes down the arguments it was given: the
// address arrives as one untouched argument, and nothing in it is run by a shell.
TEST(Browser, LaunchesXdgOpenWithoutAShell)
{
    // The process id keeps test runs that share the temporary folder apart.
    fs::path dir = fs::temp_directory_path() / ("sandmarch_browser_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path log = dir / "args.txt";
    fs::path script = dir / "xdg-open";
    {
        std::ofstream s(script);
        // The script writes the argument count and the first argument to a .tmp file and renames
        // it afterwards. The wait loop below only looks for args.txt, so it can't see a
        // half-written log.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log.string() << ".tmp' && mv '" << log.string()
          << ".tmp' '" << log.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    // A shell would expand $IFS to white space and create the file "pwned" in the test folder,
    // which is why its absence is checked at the end.
    std::string address = "https://example.com/a?x=1&y=$(touch$IFS" + (dir / "pwned").string() + ");id";
    ASSERT_TRUE(engine::IsOpenableAddress(address));
    {
        engine::DesktopBrowser browser(true);
        EXPECT_TRUE(browser.OpenURL(address));
        EXPECT_EQ(browser.openedAddresses(), std::vector<std::string>{address});
        // The launched script runs on its own, so its log is polled for: 500 rounds of 10 ms,
        // about 5 seconds at most.
        for (int i = 0; i < 500 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(log);
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, address);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // Collects children that have ended without blocking. WNOHANG gives 0 while children still run
    // and -1 when there are none, and both end the loop.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {}
    fs::remove_all(dir);
}

TEST(Browser, AHeadlessRunOnlyRecordsAndRefusalsAreNotRecorded)
{
    engine::DesktopBrowser browser(false);
    EXPECT_TRUE(browser.OpenURL("https://example.com/privacy"));
    EXPECT_FALSE(browser.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(browser.openedAddresses(), std::vector<std::string>{"https://example.com/privacy"});
}
