/*
 * Decides by form alone whether an address may be handed to a browser: length, scheme, characters,
 * then host. Nothing is looked up or opened here.
 */
#include "engine/services/browser_service.h"

#include <cctype>
#include <string_view>

namespace engine {
namespace {

constexpr size_t kMaxAddressLength = 2048;

// Only s is lowered for the comparison, so prefix has to be passed in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Characters a well-formed address carries unencoded (RFC 3986 reserved and unreserved, and '%').
bool IsAddressChar(unsigned char c)
{
    if (std::isalnum(c)) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

// Leaves out '@', which IsAddressChar lets through, so an address with a user name before its host
// is refused.
bool IsHostChar(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
}

} // namespace

bool IsOpenableAddress(const std::string& address, bool requireHttps)
{
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    std::string_view rest(address);
    if (StartsWithNoCase(rest, "https://"))
        rest.remove_prefix(8);
    else if (!requireHttps && StartsWithNoCase(rest, "http://"))
        rest.remove_prefix(7);
    else
        return false;
    for (char ch : address)
        if (!IsAddressChar(static_cast<unsigned char>(ch))) return false;
    // With "ab.cd/x" left after the scheme, hostEnd is 5 and the host is "ab.cd". Without a
    // delimiter it is npos, and substr takes the whole rest.
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':') return false;
    for (char ch : host)
        if (!IsHostChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

} // namespace engine
