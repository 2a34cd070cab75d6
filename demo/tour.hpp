// The tour: each family adds one file with a TOUR_STEP that shows what it does,
// calling the DLL exactly as a VB program would (see vbcall.hpp).
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vbcall.hpp"

namespace tour {

struct Step {
    const char* name;
    int order;
    void (*run)();
};

inline std::vector<Step>& steps() {
    static std::vector<Step> all;
    return all;
}

struct Register {
    Register(const char* name, int order, void (*run)()) { steps().push_back({name, order, run}); }
};

// One line of the tour's report.
template <class... A>
void say(const char* format, A... args) {
    std::printf("  ");
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

// Saves what a window shows (with its frame) as a 24-bit BMP in the current folder (out/).
bool screenshot(HWND window, const char* fileName);

}  // namespace tour

#define TOUR_STEP(name, order)                                          \
    static void tourStep_##name();                                      \
    static tour::Register tourRegister_##name(#name, order, tourStep_##name); \
    static void tourStep_##name()
