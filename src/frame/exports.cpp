// Entry point and version.
#include "frame/version.hpp"
#include "frame/vb.hpp"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason > DLL_THREAD_DETACH) return FALSE;
    if (reason == DLL_PROCESS_ATTACH) vb::fpuReset();
    // Strings in global state are SharedValue statics: freed by the runtime at detach.
    return TRUE;
}

ZL_EXPORT BSTR __stdcall ZLVERSION() {
    return vb::guard<BSTR>(nullptr, [] { return vb::result(ZORLIT_VERSION_TEXT); });
}
