// The closers of the Windows handles the library holds, and a small COM pointer
// and VARIANT owner: each resource is closed once, on every way out.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wininet.h>

#include <utility>

#include "frame/owned.hpp"

namespace zl {

namespace closers {

// Files, ports and other CreateFile handles: INVALID_HANDLE_VALUE owns nothing.
struct File {
    using handle = HANDLE;
    static HANDLE none() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};

// Processes, threads, events: null owns nothing.
struct Kernel {
    using handle = HANDLE;
    static HANDLE none() noexcept { return nullptr; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};

struct Find {
    using handle = HANDLE;
    static HANDLE none() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { FindClose(h); }
};

struct RegKey {
    using handle = HKEY;
    static HKEY none() noexcept { return nullptr; }
    static void close(HKEY h) noexcept { RegCloseKey(h); }
};

struct Socket {
    using handle = SOCKET;
    static SOCKET none() noexcept { return INVALID_SOCKET; }
    static void close(SOCKET s) noexcept { closesocket(s); }
};

template <class H>
struct Gdi {
    using handle = H;
    static H none() noexcept { return nullptr; }
    static void close(H h) noexcept { DeleteObject(h); }
};

struct Internet {
    using handle = HINTERNET;
    static HINTERNET none() noexcept { return nullptr; }
    static void close(HINTERNET h) noexcept { InternetCloseHandle(h); }
};

struct Certificate {
    using handle = PCCERT_CONTEXT;
    static PCCERT_CONTEXT none() noexcept { return nullptr; }
    static void close(PCCERT_CONTEXT c) noexcept { CertFreeCertificateContext(c); }
};

struct CertificateChain {
    using handle = PCCERT_CHAIN_CONTEXT;
    static PCCERT_CHAIN_CONTEXT none() noexcept { return nullptr; }
    static void close(PCCERT_CHAIN_CONTEXT c) noexcept { CertFreeCertificateChain(c); }
};

struct Global {
    using handle = HGLOBAL;
    static HGLOBAL none() noexcept { return nullptr; }
    static void close(HGLOBAL h) noexcept { GlobalFree(h); }
};

template <class T>
struct CoTask {
    using handle = T*;
    static T* none() noexcept { return nullptr; }
    static void close(T* p) noexcept { CoTaskMemFree(p); }
};

}  // namespace closers

using OwnedFile = Owned<closers::File>;
using OwnedHandle = Owned<closers::Kernel>;
using OwnedFind = Owned<closers::Find>;
using OwnedKey = Owned<closers::RegKey>;
using OwnedSocket = Owned<closers::Socket>;
template <class H>
using OwnedGdi = Owned<closers::Gdi<H>>;
using OwnedInternet = Owned<closers::Internet>;
using OwnedGlobal = Owned<closers::Global>;
using OwnedCertificate = Owned<closers::Certificate>;
using OwnedCertificateChain = Owned<closers::CertificateChain>;
template <class T>
using CoTaskPtr = Owned<closers::CoTask<T>>;

// A COM interface pointer that holds one reference.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes over a reference the caller already holds (a QueryInterface result, a new object).
    static ComPtr adopt(T* p) noexcept {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own to a pointer it is lent.
    static ComPtr share(T* p) noexcept {
        if (p) p->AddRef();
        return adopt(p);
    }
    ComPtr(const ComPtr& other) noexcept : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    void reset() noexcept {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // Gives the reference up to the caller.
    T* release() noexcept { return std::exchange(p_, nullptr); }
    // For calls that return a new reference through an out-parameter.
    T** put() noexcept {
        reset();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

// A VARIANT that is cleared before every reuse and at the end.
class Variant {
public:
    Variant() noexcept { VariantInit(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v_); }

    VARIANT* get() noexcept { return &v_; }
    const VARIANT* get() const noexcept { return &v_; }
    VARIANT* operator->() noexcept { return &v_; }
    const VARIANT* operator->() const noexcept { return &v_; }
    // Clears the value and hands out the slot for a call to fill.
    VARIANT* reset() noexcept {
        VariantClear(&v_);
        VariantInit(&v_);
        return &v_;
    }

private:
    VARIANT v_;
};

}  // namespace zl
