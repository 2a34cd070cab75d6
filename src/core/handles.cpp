/*
 * Keeps one process-wide table of numbered slots behind a mutex. A number starts in reserve with a
 * zero OS handle, gets its handle, name and record from attach, and is freed by release or take.
 * Lookups return copies, so no caller reads a slot after the lock is dropped.
 */
#include "core/handles.hpp"

#include <array>
#include <memory>
#include <mutex>

namespace zl::handles {
namespace {

struct Table {
    std::mutex lock;
    int counter = 0;
    std::array<std::unique_ptr<Entry>, kLast + 1> slots;  // slot 0 unused
};

Table& table() {
    static Table t;
    return t;
}

bool valid(int n) { return n >= 1 && n <= kLast; }

}  // namespace

int reserve(Kind kind) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    // Moves once per call, not on to the number found: if it reaches 5 while 5 and 6 are in use, 7
    // is returned and the next search starts at 6.
    t.counter = t.counter >= kLast ? 1 : t.counter + 1;
    for (int i = 0; i < kLast; ++i) {
        // Wraps within 1..kLast: from counter 32767, i = 0 gives 32767 and i = 1 gives 1.
        int n = (t.counter - 1 + i) % kLast + 1;
        if (!t.slots[n]) {
            t.slots[n] = std::make_unique<Entry>(Entry{kind, 0, {}, {}});
            return n;
        }
    }
    return 0;
}

void attach(int number, std::uintptr_t os, std::string_view name) { attach(number, os, name, nullptr); }

void attach(int number, std::uintptr_t os, std::string_view name, std::shared_ptr<void> record) {
    if (!valid(number)) return;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (auto& e = t.slots[number]) {
        e->os = os;
        e->name.assign(name.substr(0, 256));
        e->record = std::move(record);
    }
}

std::optional<Entry> take(int number, const std::function<bool(const Entry&)>& accept) {
    if (!valid(number)) return std::nullopt;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    auto& e = t.slots[number];
    // accept runs with the lock held, so it must not call back into this table: the mutex is not
    // recursive.
    if (!e || !accept(*e)) return std::nullopt;
    Entry out = std::move(*e);
    e.reset();
    return out;
}

void release(int number) {
    if (!valid(number)) return;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    t.slots[number].reset();
}

std::optional<Entry> find(int number) {
    if (!valid(number)) return std::nullopt;
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (const auto& e = t.slots[number]) return *e;
    return std::nullopt;
}

std::optional<std::uintptr_t> osHandle(int number, Kind kind) {
    auto e = find(number);
    if (!e || e->kind != kind) return std::nullopt;
    return e->os;
}

void resetForTests() {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    for (auto& s : t.slots) s.reset();
    t.counter = 0;
}

}  // namespace zl::handles
