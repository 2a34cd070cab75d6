// A value in the library's global state that one thread may replace while
// another reads it: replaced and copied whole under a lock, never read in
// place. Freed by the runtime when the library unloads.
#pragma once

#include <mutex>
#include <utility>

namespace zl {

template <class T>
class SharedValue {
public:
    void set(T value) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            std::swap(value_, value);
        }
        // the old value is freed here, outside the lock
    }
    T get() const {
        std::lock_guard<std::mutex> hold(lock_);
        return value_;
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

}  // namespace zl
