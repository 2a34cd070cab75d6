// File names on servers that name them in UTF-8 (those that list UTF8 in FEAT):
// which control connections do, and the conversion between the caller's ANSI
// code page and the server's UTF-8. A connection that does not is left alone:
// its bytes go both ways unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zl::ftp::names {

// Notes whether the server on this control connection speaks UTF-8. It is
// known for the connection now open under the number: another connection
// opened later under the same number starts without it.
void remember(int handle, bool utf8);
bool utf8(int handle);

// The caller's text (code page bytes) as UTF-8 for the server.
std::string toServer(std::string_view ansi);

// The server's UTF-8 in the caller's code page; nothing when a character has
// no place there (or the bytes are not UTF-8), so that a name is never handed
// over as another name.
std::optional<std::string> toCaller(std::string_view utf8);

// The same for texts that only inform (reply texts): "?" for what the code
// page cannot hold.
std::string toCallerAnyway(std::string_view utf8);

// The code page in force, as the caller's strings use it.
unsigned codePage();

}  // namespace zl::ftp::names
