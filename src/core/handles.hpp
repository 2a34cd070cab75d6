// The library-wide handle numbering: numbers 1..32767 shared by disk files,
// serial ports, TCP connections and UDP sockets. One lock guards the table, so
// threads opening and closing at once never get the same number.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zl::handles {

enum class Kind { DiskFile, SerialPort, Tcp, Udp };

constexpr int kLast = 32767;

struct Entry {
    Kind kind;
    std::uintptr_t os = 0;  // Windows HANDLE or SOCKET; 0 while the open is in progress
    std::string name;       // file or port name (at most 255 bytes) or the host name of a connection
    std::shared_ptr<void> record;  // the family's own state for the number (a connection record)
};

// Takes the next number: the rotating counter moves on by one, then the first
// number from there that is free. The number is in use from now on (an open in
// progress); 0 when every number is in use.
int reserve(Kind kind);

// Records what was opened under a reserved number.
void attach(int number, std::uintptr_t os, std::string_view name);

// The same, with the family's record for the number; the record lives as long
// as the entry (and as long as a caller still holds a copy of it).
void attach(int number, std::uintptr_t os, std::string_view name, std::shared_ptr<void> record);

// Frees the number (after a close, or after a failed open).
void release(int number);

// What is open under the number, if anything.
std::optional<Entry> find(int number);

// The OS handle when the number is open with this kind, else nullopt.
std::optional<std::uintptr_t> osHandle(int number, Kind kind);

// Frees the number and hands back what was open under it, in one step under the
// lock, when `accept` agrees; so two closes of one number never both get it.
std::optional<Entry> take(int number, const std::function<bool(const Entry&)>& accept);

// Test hook: forget every number and reset the counter.
void resetForTests();

}  // namespace zl::handles
