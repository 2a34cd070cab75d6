// Shared pieces of the array tests: the exports by signature, typed VB arrays
// and a spy on the DLL's own string allocations and frees.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vbcall.hpp"

namespace arr {

using SortFn = void(__stdcall*)(SAFEARRAY**, int, int, unsigned char);
template <class V>
using SearchFn = int(__stdcall*)(SAFEARRAY**, int, int, V, BSTR*);
template <class T>
using EditFn = void(__stdcall*)(SAFEARRAY**, int, int, T);

// A VB array of T filled from values.
template <class T>
struct Array : vbt::VbArray {
    Array(VARTYPE vt, const std::vector<T>& values, long lb) : vbt::VbArray(vt, static_cast<long>(values.size()), lb) {
        if (!values.empty()) std::memcpy(data<T>(), values.data(), values.size() * sizeof(T));
    }
    std::vector<T> values() const {
        std::vector<T> v(sa->rgsabound[0].cElements);
        if (!v.empty()) std::memcpy(v.data(), sa->pvData, v.size() * sizeof(T));
        return v;
    }
};

// A String array whose elements the test allocated; SafeArrayDestroy frees them.
struct Strings : vbt::VbArray {
    Strings(const std::vector<std::string>& texts, long lb) : vbt::VbArray(VT_BSTR, static_cast<long>(texts.size()), lb) {
        for (std::size_t k = 0; k < texts.size(); ++k) data<BSTR>()[k] = texts[k].empty() ? nullptr : vbt::ansi(texts[k]);
    }
    std::vector<BSTR> handles() { return std::vector<BSTR>(data<BSTR>(), data<BSTR>() + sa->rgsabound[0].cElements); }
    std::vector<std::string> texts() {
        std::vector<std::string> t;
        for (BSTR b : handles()) t.push_back(vbt::text(b));
        return t;
    }
};

// Counts the SysAllocStringByteLen and SysFreeString calls made by Zorlit.DLL
// itself, by patching its import table while the spy lives.
class StringSpy {
public:
    StringSpy() {
        instance() = this;
        patch("SysFreeString", reinterpret_cast<void*>(&freeHook), realFree_);
        patch("SysAllocStringByteLen", reinterpret_cast<void*>(&allocHook), realAlloc_);
    }
    ~StringSpy() {
        void* ignored;
        patch("SysFreeString", realFree_, ignored, reinterpret_cast<void*>(&freeHook));
        patch("SysAllocStringByteLen", realAlloc_, ignored, reinterpret_cast<void*>(&allocHook));
        instance() = nullptr;
    }
    StringSpy(const StringSpy&) = delete;
    StringSpy& operator=(const StringSpy&) = delete;

    bool ready() const { return freeSlots_ > 0; }
    int freed(BSTR b) const {
        auto it = frees_.find(b);
        return it == frees_.end() ? 0 : it->second;
    }
    int frees() const {
        int n = 0;
        for (const auto& f : frees_) n += f.first ? f.second : 0;  // SysFreeString(null) is no free
        return n;
    }
    const std::vector<BSTR>& allocated() const { return allocs_; }
    void clear() {
        frees_.clear();
        allocs_.clear();
    }

private:
    static StringSpy*& instance() {
        static StringSpy* spy = nullptr;
        return spy;
    }
    static void WINAPI freeHook(BSTR b) {
        StringSpy* s = instance();
        s->frees_[b]++;
        reinterpret_cast<void(WINAPI*)(BSTR)>(s->realFree_)(b);
    }
    static BSTR WINAPI allocHook(LPCSTR text, UINT length) {
        StringSpy* s = instance();
        BSTR b = reinterpret_cast<BSTR(WINAPI*)(LPCSTR, UINT)>(s->realAlloc_)(text, length);
        s->allocs_.push_back(b);
        return b;
    }
    // Replaces every import slot of Zorlit.DLL holding `from` (the real function
    // unless given) by `to`.
    void patch(const char* name, void* to, void*& real, void* from = nullptr) {
        HMODULE ole = GetModuleHandleA("oleaut32.dll");
        real = reinterpret_cast<void*>(GetProcAddress(ole, name));
        if (!from) from = real;
        auto* base = reinterpret_cast<unsigned char*>(vbt::dll());
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
            for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t) {
                if (reinterpret_cast<void*>(t->u1.Function) != from) continue;
                DWORD old;
                VirtualProtect(&t->u1.Function, sizeof t->u1.Function, PAGE_READWRITE, &old);
                t->u1.Function = reinterpret_cast<ULONG_PTR>(to);
                VirtualProtect(&t->u1.Function, sizeof t->u1.Function, old, &old);
                if (std::strcmp(name, "SysFreeString") == 0) ++freeSlots_;
            }
        }
    }

    void* realFree_ = nullptr;
    void* realAlloc_ = nullptr;
    int freeSlots_ = 0;
    std::map<BSTR, int> frees_;
    std::vector<BSTR> allocs_;
};

template <class F>
DWORD WINAPI threadProc(LPVOID p) {
    (*static_cast<F*>(p))();
    return 0;
}

// Runs fn() on a new thread with the given stack reservation and waits for it.
template <class F>
bool onThread(SIZE_T stackBytes, F& fn) {
    HANDLE t = CreateThread(nullptr, stackBytes, threadProc<F>, &fn, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!t) return false;
    WaitForSingleObject(t, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(t, &code);
    CloseHandle(t);
    return code == 0;
}

}  // namespace arr
