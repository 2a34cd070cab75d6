// One way to own a handle: Owned<Closer> holds one value and closes it once,
// and ScopeExit runs a cleanup on every way out of a block. Portable, so the
// same pieces serve the logic built natively; the Windows closers live in
// frame/owned_win.hpp.
#pragma once

#include <utility>

namespace zl {

// A closer is a type:
//   struct C { using handle = H; static H none() noexcept; static void close(H) noexcept; };
// none() is the value that owns nothing; close() is called only for others.
template <class Closer>
class Owned {
public:
    using handle = typename Closer::handle;

    Owned() noexcept = default;
    explicit Owned(handle h) noexcept : h_(h) {}
    Owned(Owned&& other) noexcept : h_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    handle get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Closer::none(); }

    // Gives the value up without closing it.
    handle release() noexcept {
        handle h = h_;
        h_ = Closer::none();
        return h;
    }

    // Closes what is held and takes h instead.
    void reset(handle h = Closer::none()) noexcept {
        handle old = h_;
        h_ = h;
        if (old != Closer::none()) Closer::close(old);
    }

    // For calls that return the value through an out-parameter: closes what is held first.
    handle* put() noexcept {
        reset();
        return &h_;
    }

private:
    handle h_ = Closer::none();
};

// Runs a cleanup when the block ends, however it ends, unless dismissed.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) noexcept(noexcept(F(std::move(f)))) : f_(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) f_();
    }
    void dismiss() noexcept { armed_ = false; }

private:
    F f_;
    bool armed_ = true;
};

template <class F>
[[nodiscard]] ScopeExit<F> onExit(F f) {
    return ScopeExit<F>(std::move(f));
}

}  // namespace zl
