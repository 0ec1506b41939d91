#pragma once
// Opens an address in the platform browser. Only http and https addresses are opened; anything
// else is refused with an error. Every address asked for is recorded.
#include <string>
#include <vector>

namespace engine {

class BrowserService
{
public:
    virtual ~BrowserService() = default;
    // True when the address was accepted (and, on the desktop, the browser launched).
    virtual bool OpenURL(const std::string& address) = 0;
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    void ClearOpenedAddresses() { opened_.clear(); }

protected:
    std::vector<std::string> opened_;
};

// Whether the address is an http(s) address that is safe to hand to a browser (no spaces or control
// characters, a host after the scheme).
bool IsOpenableAddress(const std::string& address, bool requireHttps = false);

} // namespace engine
