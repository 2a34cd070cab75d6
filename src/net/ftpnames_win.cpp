#include "net/ftpnames_win.hpp"

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>

#include "core/handles.hpp"

namespace zl::ftp::names {

namespace {

// Keyed by number; the connection's own record tells a later connection under
// the same number apart (its weak pointer has expired by then).
std::mutex lock;
std::map<int, std::weak_ptr<void>> utf8Connections;

std::shared_ptr<void> recordOf(int handle) {
    auto e = handles::find(handle);
    if (!e || e->kind != handles::Kind::Tcp) return nullptr;
    return e->record;
}

std::wstring wide(UINT cp, std::string_view s, DWORD flags) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(UINT cp, const std::wstring& w, DWORD flags, BOOL* usedDefault) {
    if (w.empty()) return {};
    const int len = static_cast<int>(w.size());
    const int n = WideCharToMultiByte(cp, flags, w.data(), len, nullptr, 0, nullptr, usedDefault);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(cp, flags, w.data(), len, s.data(), n, nullptr, usedDefault);
    return s;
}

bool ansiIsUtf8() { return GetACP() == CP_UTF8; }

}  // namespace

void remember(int handle, bool utf8) {
    std::shared_ptr<void> record = utf8 ? recordOf(handle) : nullptr;
    std::lock_guard<std::mutex> hold(lock);
    if (record)
        utf8Connections[handle] = record;
    else
        utf8Connections.erase(handle);
}

bool utf8(int handle) {
    std::shared_ptr<void> record = recordOf(handle);
    if (!record) return false;
    std::lock_guard<std::mutex> hold(lock);
    auto it = utf8Connections.find(handle);
    if (it == utf8Connections.end()) return false;
    if (it->second.lock() == record) return true;
    if (it->second.expired()) utf8Connections.erase(it);
    return false;
}

std::string toServer(std::string_view ansi) {
    if (ansiIsUtf8()) return std::string(ansi);
    std::string out = narrow(CP_UTF8, wide(CP_ACP, ansi, 0), 0, nullptr);
    return ansi.empty() || !out.empty() ? out : std::string(ansi);
}

std::optional<std::string> toCaller(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    const std::wstring w = wide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
    if (w.empty()) return std::nullopt;  // not UTF-8
    if (ansiIsUtf8()) return std::string(utf8);
    BOOL usedDefault = FALSE;
    std::string out = narrow(CP_ACP, w, WC_NO_BEST_FIT_CHARS, &usedDefault);
    // Only a text that comes back as the same characters is the same name.
    if (usedDefault || out.empty() || wide(CP_ACP, out, 0) != w) return std::nullopt;
    return out;
}

std::string toCallerAnyway(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (auto exact = toCaller(utf8)) return *exact;
    const std::wstring w = wide(CP_UTF8, utf8, 0);
    if (ansiIsUtf8()) return narrow(CP_UTF8, w, 0, nullptr);
    BOOL usedDefault = FALSE;
    std::string out = narrow(CP_ACP, w, WC_NO_BEST_FIT_CHARS, &usedDefault);
    return out.empty() ? std::string(utf8) : out;
}

unsigned codePage() { return GetACP(); }

}  // namespace zl::ftp::names
