/*
 * Opens web addresses by starting xdg-open as a child process. OpenURL collects exited children,
 * filters the address, records it in opened_ and, when launching is on, spawns the command and
 * keeps its process id in children_ for a later ReapFinished.
 */
#include "engine/services/internal/desktop_browser.h"

#include "engine/automation/trace.h"
#include "engine/core/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

DesktopBrowser::DesktopBrowser(bool launch) : launch_(launch) {}

DesktopBrowser::~DesktopBrowser() { ReapFinished(); }

std::vector<std::string> DesktopBrowser::CommandFor(const std::string& address)
{
    return {"xdg-open", address};
}

pid_t DesktopBrowser::Spawn(const std::vector<std::string>& argv)
{
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        Log::Error(LogChannel::Browser, "cannot start " + argv[0] + ": " + std::strerror(rc));
        return -1;
    }
    return pid;
}

void DesktopBrowser::ReapFinished()
{
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A child still running gives 0 and keeps its place for the next pass; ECHILD means there
        // is nothing left to wait for, so the id is dropped as well.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool DesktopBrowser::OpenURL(const std::string& address)
{
    ReapFinished();
    if (!IsOpenableAddress(address)) {
        // Dumping as JSON escapes quotes and control characters for the log, and the replace
        // handler substitutes invalid UTF-8 where the default would throw.
        std::string shown =
            nlohmann::json(address).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        Log::Error(LogChannel::Browser,
                   "refused to open " + shown + ": only plain http and https addresses are opened");
        return false;
    }
    opened_.push_back(address);
    Trace::Emit("url", {{"address", address}});
    if (!launch_) return true;
    pid_t pid = Spawn(CommandFor(address));
    if (pid < 0) return false;
    children_.push_back(pid);
    return true;
}

} // namespace engine
