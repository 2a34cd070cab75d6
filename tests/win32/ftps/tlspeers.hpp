// The FTPS peers of the tests (see tlspeers.py): their ports, logs and folders.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../ftp/peers.hpp"

namespace tlspeers {

inline std::string state() {
    const char* s = std::getenv("ZORLIT_FTPS_STATE");
    return s ? s : "";
}

inline std::string path(const std::string& name) { return state() + "\\" + name; }

inline bool has(const char* server) { return peers::exists(path(std::string(server) + ".port")); }
inline std::string port(const char* server) { return peers::readFile(path(std::string(server) + ".port")); }

// "ftpes://localhost:port": the certificates are for localhost (Windows never
// matches an address against a certificate's address entry under Wine).
inline std::string explicitHost(const char* server) { return "ftpes://localhost:" + port(server); }
inline std::string implicitHost(const char* server) { return "ftps://localhost:" + port(server); }

// The scripted server's behaviour for the next connections; forgets its logs.
inline void scenario(const std::string& json) {
    peers::writeFile(path("scenario.json"), json);
    for (const char* log : {"commands.txt", "plain.bin", "wire.bin", "ended.txt"}) DeleteFileA(path(log).c_str());
}

// What the scripted server logged (see tlspeers.py).
inline std::string log(const char* name) { return peers::readFile(path(name)); }

// The scripted server writes ended.txt once the client's end has arrived.
inline std::string ending() {
    for (int i = 0; i < 100 && !peers::exists(path("ended.txt")); ++i) Sleep(50);
    return log("ended.txt");
}

}  // namespace tlspeers
