#pragma once
// Opens addresses with xdg-open, started directly with an argument vector (no shell ever parses the
// address). A headless run only records the address.
#include "engine/services/browser_service.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class DesktopBrowser : public BrowserService
{
public:
    // launch false: record only (headless runs, tests).
    explicit DesktopBrowser(bool launch);
    ~DesktopBrowser() override;
    DesktopBrowser(const DesktopBrowser&) = delete;
    DesktopBrowser& operator=(const DesktopBrowser&) = delete;

    bool OpenURL(const std::string& address) override;

    // The program and its arguments for an address: the address is one argument, untouched.
    static std::vector<std::string> CommandFor(const std::string& address);
    // Starts the program named by argv[0] (looked up in PATH) with argv; the process id, or -1.
    static pid_t Spawn(const std::vector<std::string>& argv);

private:
    void ReapFinished();

    bool launch_;
    std::vector<pid_t> children_;
};

} // namespace engine
