/*
 * Times the library's file copy with a visible progress bar against CopyFileA on the same source
 * file and reports the two medians. The source is written once up front, and each side has its own
 * target, which its first callback deletes so that no run copies over an earlier result.
 */
#include <string>

#include "bench.hpp"

// ZLCOPYFILEPROGRESSBAR with a visible bar against CopyFileA on the same 200 MB file.
BENCH_CASE(copy_progress_200mb) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string src = std::string(dir) + "zl-bench-src.bin", a = std::string(dir) + "zl-bench-a.bin",
                b = std::string(dir) + "zl-bench-b.bin";
    HANDLE f = CreateFileA(src.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string block(1 << 20, 'z');
    for (int i = 0; i < 200; ++i) {
        DWORD put;
        // Makes the 200 blocks differ in their first byte: block 65 starts with 'A'.
        block[0] = static_cast<char>(i);
        WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &put, nullptr);
    }
    CloseHandle(f);
    vbt::ProgressDef def{0, 20, 20, 200, 12, 3, 0, 0x00A000, 0xFFFFFF};
    auto copy = vbt::fn<int(vbt::ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    double ours = bench::medianMs(3, [&] { DeleteFileA(a.c_str()); }, [&] { copy(&def, src.c_str(), a.c_str(), "Copying"); });
    double base = bench::medianMs(3, [&] { DeleteFileA(b.c_str()); }, [&] { CopyFileA(src.c_str(), b.c_str(), FALSE); });
    bench::report("copy-progress-200mb", ours, base);
    for (auto& p : {src, a, b}) DeleteFileA(p.c_str());
}
