// The 200 MB files and the server that the transfer benchmarks share: one
// local file and one on the server, made once per run and removed at exit.
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace bench {

constexpr long long kTransferSize = 200LL * 1024 * 1024;

// Pseudo-random bytes, so that nothing on the way can shrink them.
inline bool makeTransferFile(const std::string& path, unsigned seed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block(1 << 20, '\0');
    unsigned x = seed;
    for (auto& c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    for (long long done = 0; done < kTransferSize && out; done += static_cast<long long>(block.size())) out << block;
    return static_cast<bool>(out);
}

inline long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

template <class Server>
struct TransferSetup {
    std::unique_ptr<Server> server;
    std::string local;
    bool ok = false;
    ~TransferSetup() {
        if (!ok) return;
        DeleteFileA(local.c_str());
        DeleteFileA((server->root() + "\\source.bin").c_str());
    }
};

// `family` names the state folder, the local file and the skip message.
template <class Server>
TransferSetup<Server>& transferSetup(const std::string& family, unsigned seed) {
    static TransferSetup<Server> s;
    static bool started = false;
    if (started) return s;
    started = true;
    s.server = std::make_unique<Server>((family + "-bench-state").c_str());
    if (!s.server->ok()) {
        std::printf("%s benchmarks skipped: %s\n", family.c_str(), s.server->why().c_str());
        return s;
    }
    s.local = family + "-bench-200mb.bin";
    if (!makeTransferFile(s.local, seed) || !makeTransferFile(s.server->root() + "\\source.bin", seed)) {
        std::printf("%s benchmarks skipped: cannot write the 200 MB files\n", family.c_str());
        return s;
    }
    s.ok = true;
    return s;
}

}  // namespace bench
