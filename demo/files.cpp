// Files: a small tree made in the temp folder, counted, listed and summed, then removed.
#include <string>

#include "tour.hpp"

namespace {
// Creates the file or replaces one left by an earlier run. CreateFileA makes no folders, so the
// folder of the path must exist.
void put(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}
}  // namespace

TOUR_STEP(files, 40) {
    using vbt::fn;
    using vbt::take;
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string root = std::string(tmp) + "zltour-files";
    auto makeDir = fn<short(const char*)>("ZLMAKEDIR");
    // One call asks for the root, Logs and 2027 together; the three files below need all of these
    // levels.
    tour::say("ZLMAKEDIR(\"%s\\Logs\\2027\") = %d", root.c_str(), makeDir((root + "\\Logs\\2027").c_str()));
    put(root + "\\readme.txt", "Zorlit files demo");
    put(root + "\\Logs\\run.001", "123456789");
    // The files hold 17, 9 and 1500 bytes, 1526 in total.
    put(root + "\\Logs\\2027\\jan.log", std::string(1500, 'x'));

    short sub = 1;
    // A VB Currency, an integer scaled by 10000: 1526 bytes arrive as 15260000, hence the division
    // when printing.
    long long bytes = 0;
    int last = fn<int(const char*, short*, const char*, long long*)>("ZLFILECOUNT")(root.c_str(), &sub, "*.*", &bytes);
    tour::say("ZLFILECOUNT(root, True, \"*.*\") = %d (ReDim list(0 To %d)), totalBytes = %lld", last, last,
              bytes / 10000);
    // The count is the last index, 2 for three files, so the array needs one element more. It must
    // be sized before ZLFILELIST fills it.
    vbt::VbArray list(VT_BSTR, last + 1, 0);
    fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST")(root.c_str(), &sub, "*.*",
                                                                                     list.ref(), &bytes);
    for (int i = 0; i <= last; ++i) tour::say("  list(%d) = \"%s\"", i, vbt::text(list.data<BSTR>()[i]).c_str());
    tour::say("ZLFOLDERCOUNT(root, True) = %d", fn<int(const char*, short*)>("ZLFOLDERCOUNT")(root.c_str(), &sub));
    tour::say("ZLGETNEXTFILE(\"...\\Logs\\run.txt\") = \"%s\"",
              take(fn<BSTR(const char*)>("ZLGETNEXTFILE")((root + "\\Logs\\run.txt").c_str())).c_str());
    // These nine digits are the usual check input for CRC-32, whose known result is &HCBF43926.
    tour::say("ZLFILECRC32(run.001 holding 123456789) = &H%X",
              fn<int(const char*)>("ZLFILECRC32")((root + "\\Logs\\run.001").c_str()));
    int unit = 0;
    // The 1500 bytes are scaled to Currency as 15000000. unit is printed afterwards because the
    // call can change it through the pointer.
    double scaled = fn<double(long long, int*)>("ZLFORMATBYTES")(1500LL * 10000, &unit);
    tour::say("ZLFORMATBYTES(1500, unit) = %g, unit = %d", scaled, unit);
    char self[MAX_PATH];
    GetModuleFileNameA(vbt::dll(), self, MAX_PATH);
    tour::say("ZLFILEVERSION(%s) = \"%s\"", vbt::kDll, take(fn<BSTR(const char*)>("ZLFILEVERSION")(self)).c_str());
    long long free = fn<long long(const char*)>("ZLDISKFREE")("C");
    unit = 3;
    // The free space is already a scaled Currency, so it is passed on without another factor.
    tour::say("ZLDISKFREE(\"C\") = %.1f GB", fn<double(long long, int*)>("ZLFORMATBYTES")(free, &unit));

    // RemoveDirectoryA takes only empty folders, so the files go first and then the folders from
    // the innermost outwards.
    DeleteFileA((root + "\\Logs\\2027\\jan.log").c_str());
    DeleteFileA((root + "\\Logs\\run.001").c_str());
    DeleteFileA((root + "\\readme.txt").c_str());
    RemoveDirectoryA((root + "\\Logs\\2027").c_str());
    RemoveDirectoryA((root + "\\Logs").c_str());
    RemoveDirectoryA(root.c_str());
}
