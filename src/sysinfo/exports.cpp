// Operating system, folders, registry, Office, memory and running a program.
// Nothing is kept between calls: every answer is asked of Windows afresh.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/paths.hpp"
#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "sysinfo/codes.hpp"
#include "sysinfo/osversion.hpp"
#include "sysinfo/regtext.hpp"

namespace {

namespace zs = zl::sysinfo;

zs::VersionFacts versionFacts() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    static_assert(sizeof(OSVERSIONINFOA) == 148);
    zs::VersionFacts v;
    if (GetVersionExA(&info)) v = {info.dwMajorVersion, info.dwMinorVersion, info.dwPlatformId, info.dwBuildNumber};
    return v;
}

// One registry value as text; the missing mark when the key cannot be opened
// or the value cannot be read. The library only reads, so the key is opened for
// reading: asking for more would fail under HKEY_LOCAL_MACHINE for any user
// without administrator rights.
std::string REGREAD(HKEY root, std::string_view subKey, std::string_view valueName) {
    const std::string key(zs::trimTrailingSpaces(subKey));
    const std::string name(valueName);
    zl::OwnedKey opened;
    if (LONG e = RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, opened.put()); e != ERROR_SUCCESS)
        return vb::because(static_cast<DWORD>(e), std::string(zs::missingMark));
    std::string buffer(zs::valueBufferSize, zs::valueFiller);
    DWORD type = REG_SZ;
    DWORD size = static_cast<DWORD>(buffer.size());
    const LONG status = RegQueryValueExA(opened.get(), name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status != ERROR_SUCCESS) return vb::because(static_cast<DWORD>(status), std::string(zs::missingMark));
    return zs::valueText(buffer.data(), size);
}

// A folder from GetWindowsDirectoryA or GetSystemDirectoryA, ending in "\".
// Should the folder not fit the usual 255 characters, it is asked for again
// with room for all of it rather than cut; "" when Windows gives nothing.
template <class Query>
std::string folderOf(Query query) {
    std::vector<char> buffer(255);
    UINT n = query(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = query(buffer.data(), static_cast<UINT>(buffer.size()));
        if (n >= buffer.size()) return vb::because(ERROR_INSUFFICIENT_BUFFER, std::string());
    }
    if (n == 0) return vb::becauseLast(std::string());
    return zl::appendSlash(std::string_view(buffer.data(), n), zl::activeCodePage());
}

std::string windowsDir() { return folderOf([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); }); }

std::string officeKey(vb::Long version, const char* tail) {
    return "SOFTWARE\\Microsoft\\Office\\" + std::to_string(version) + ".0\\" + tail;
}

}  // namespace

ZL_EXPORT vb::Long __stdcall ZLISPLATFORM(vb::Long platform) {
    return vb::guard<vb::Long>(0, [&] { return zs::isPlatform(platform, versionFacts()) ? -1 : 0; });
}

ZL_EXPORT BSTR __stdcall ZLOSVERSIONSTR() {
    return vb::guard<BSTR>(nullptr, [] { return vb::result(zs::osVersionName(versionFacts())); });
}

ZL_EXPORT BSTR __stdcall ZLGETWINDOWSDIR() {
    return vb::guard<BSTR>(nullptr, [] { return vb::result(windowsDir()); });
}

ZL_EXPORT BSTR __stdcall ZLGETSYSTEMDIR() {
    return vb::guard<BSTR>(nullptr, [] {
        return vb::result(folderOf([](char* b, UINT n) { return GetSystemDirectoryA(b, n); }));
    });
}

ZL_EXPORT BSTR __stdcall ZLGETCOMMONFILESDIR() {
    return vb::guard<BSTR>(nullptr, [] {
        const std::string v = REGREAD(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir");
        if (v.empty() || v == zs::missingMark) return vb::result(vb::answer(windowsDir()));  // the fallback is the answer
        return vb::result(zl::appendSlash(v, zl::activeCodePage()));
    });
}

ZL_EXPORT BSTR __stdcall ZLGETAPPDATADIR() {
    return vb::guard<BSTR>(nullptr, [] {
        zl::CoTaskPtr<ITEMIDLIST> items;
        const HRESULT hr = SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, items.put());
        vb::fpuReset();
        if (FAILED(hr) || !items) return vb::because(FAILED(hr) ? static_cast<DWORD>(hr) : ERROR_PATH_NOT_FOUND, vb::result(""));
        char path[MAX_PATH + 1] = {};
        const BOOL found = SHGetPathFromIDListA(items.get(), path);
        vb::fpuReset();
        if (!found) return vb::because(ERROR_PATH_NOT_FOUND, vb::result(""));
        return vb::result(zs::trimSpaces(std::string_view(path)));
    });
}

ZL_EXPORT BSTR __stdcall ZLOFFICEPATH(vb::Long version) {
    return vb::guard<BSTR>(nullptr, [&] {
        const std::string key = officeKey(version, "Common\\InstallRoot");
        std::string v = REGREAD(HKEY_LOCAL_MACHINE, key, "");
        if (v.empty()) v = REGREAD(HKEY_LOCAL_MACHINE, key, "OfficeBin");
        return vb::result(v);
    });
}

// Access counts as installed when its key exists. Its default value is not
// asked for: installers need not set one, and a key without it is still there.
ZL_EXPORT vb::Long __stdcall ZLACCESSINSTALLED(vb::Long version) {
    return vb::guard<vb::Long>(0, [&] {
        const std::string key = officeKey(version, "Access");
        zl::OwnedKey opened;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS ? 1 : 0;
    });
}

ZL_EXPORT BSTR __stdcall ZLGETREGVALUESTR(vb::LongPtr root, const char* subKey, const char* valueName) {
    return vb::guard<BSTR>(nullptr, [&] {
        return vb::result(REGREAD(vb::registryKey(root), zs::trimSpaces(vb::byval(subKey)), zs::trimSpaces(vb::byval(valueName))));
    });
}

ZL_EXPORT vb::Long __stdcall ZLISCOMINTERFACE(BSTR* progId) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        const std::string name(vb::byref(progId));
        const std::string ansi = name.substr(0, name.find('\0'));
        if (ansi.empty()) return 0;
        const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
        if (wide <= 0) return 0;
        std::wstring text(static_cast<std::size_t>(wide), L'\0');
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(), wide);
        CLSID clsid{};
        const HRESULT found = CLSIDFromProgID(text.c_str(), &clsid);
        vb::fpuReset();
        if (FAILED(found)) clsid = CLSID{};
        zl::CoTaskPtr<OLECHAR> back;
        const HRESULT named = ProgIDFromCLSID(clsid, back.put());
        vb::fpuReset();
        return SUCCEEDED(named) && back && back.get()[0] ? -1 : 0;
    });
}

ZL_EXPORT vb::Currency __stdcall ZLFREEMEM(vb::Long which) {
    return vb::guard<vb::Currency>(0, [&]() -> vb::Currency {
        if (which < zl::zlMemoryLoad || which > zl::zlMemoryAvailVirtual) return vb::refused(0);
        MEMORYSTATUS m{};
        m.dwLength = sizeof m;
        GlobalMemoryStatus(&m);
        // The sizes are SIZE_T: 32 bits in Zorlit.DLL, the whole 64 in Zorlit64.DLL
        // (a 64-bit process's virtual space alone is far above 4 GB).
        const std::uint64_t figures[] = {
            static_cast<std::uint32_t>(m.dwMemoryLoad),     static_cast<std::uint64_t>(m.dwTotalPhys),
            static_cast<std::uint64_t>(m.dwAvailPhys),      static_cast<std::uint64_t>(m.dwTotalPageFile),
            static_cast<std::uint64_t>(m.dwAvailPageFile),  static_cast<std::uint64_t>(m.dwTotalVirtual),
            static_cast<std::uint64_t>(m.dwAvailVirtual)};
        static_assert(std::size(figures) == zl::zlMemoryAvailVirtual, "one figure per item, in the items' order");
        // Currency holds the figure times 10000.
        return static_cast<vb::Currency>(figures[which - zl::zlMemoryLoad]) * 10000;
    });
}

ZL_EXPORT void __stdcall ZLSHELL(BSTR command, vb::Byte show) {
    vb::guard([&] {
        // CreateProcessA may write into its command line, so it gets a copy of
        // our own; the caller's string is neither changed nor freed.
        const std::string_view given = vb::bytes(command);
        std::vector<char> line(given.begin(), given.end());
        line.push_back('\0');
#if !defined(_WIN64)
        static_assert(sizeof(STARTUPINFOA) == 0x44);
#endif
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
        PROCESS_INFORMATION info{};
        const auto started = zl::winCall([&] {
            return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                                  nullptr, &startup, &info);
        });
        if (!started.value) return vb::because(started.cause());
        zl::OwnedHandle process{info.hProcess}, thread{info.hThread};
        auto waited = zl::winCall([&] { return WaitForSingleObject(info.hProcess, INFINITE); });
        if (waited.value == WAIT_FAILED) vb::because(waited.cause());
    });
}
