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

std::vector<std::string>& lines();

// One line of the tour's report (printed, and kept for the summary window).
template <class... A>
void say(const char* format, A... args) {
    char buf[2048];
    std::snprintf(buf, sizeof buf, format, args...);
    std::printf("  %s\n", buf);
    std::fflush(stdout);
    lines().push_back(std::string("  ") + buf);
}

// Saves what a window shows (with its frame) as a PNG in the current folder (out/);
// the name's extension becomes .png.
bool screenshot(HWND window, const char* fileName);
// Saves a picture of w x h pixels (top-down rows, 4 bytes each: blue, green, red, unused).
bool writePng(const std::vector<unsigned char>& bgra, int w, int h, const char* fileName);

}  // namespace tour

#define TOUR_STEP(name, order)                                          \
    static void tourStep_##name();                                      \
    static tour::Register tourRegister_##name(#name, order, tourStep_##name); \
    static void tourStep_##name()
