// The FTP client on the connection layer: the last reply, the reply readings,
// login, directory commands, listings and transfers. The exports in
// exports_ftp.cpp are thin wrappers around these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/ftpparse.hpp"

namespace zl::ftp {

// The last reply, one for the whole library.
void FTPSETSTATUS(std::string_view line);
Status lastReply();

// The password for anonymous logins, read at each use.
std::string anonymousPassword();

int connect(std::string_view host, std::string_view user, std::string_view password);
void quit(int handle);
int FTPCWD(int handle, std::string_view dir);
std::string currentDir(int handle);
// MKD, RMD, DELE: one line read and recorded; 1 when its code is `success`.
int simpleCommand(int handle, std::string_view verb, std::string_view name, int success);
int rename(int handle, std::string_view oldName, std::string_view newName);

void FTPSETTYPE(int handle, bool ascii);
int FTPPASSIVE(int handle, std::string_view host);
// The lines of one LIST exchange. `tooLong`: the listing went past its bound
// (ListingBound); the lines are then dropped and "000 Listing too long" recorded.
// `incomplete`: the data connection failed before its end (a reset, a time-out,
// a TLS session cut short); the lines are dropped, "000 Listing incomplete".
// From a server that speaks UTF-8 the lines are in the caller's code page, and
// those it cannot hold are in `leftOut`, as the server sent them.
struct Listing {
    std::vector<std::string> lines;
    std::vector<std::string> leftOut;
    bool tooLong = false;
    bool incomplete = false;
    bool failed() const { return tooLong || incomplete; }
};
Listing FTPLIST(int handle, std::string_view host);
int FTPWALKPATH(int handle, std::string_view path);
// Adds to the last reply's text how many names a list left out (leftOutNote).
void noteLeftOut(long count);

// Progress goes to this window's text when it is not 0 (upload: when above 0).
int upload(int handle, std::intptr_t window, std::string_view host, std::string_view remoteFile,
           std::string_view localFile, int mode);
int download(int handle, std::intptr_t window, std::string_view host, std::string_view remoteFile,
             std::string_view localFile, int mode);

// One upload through the system's FTP client (WinInet), without a handle: 0 when
// it succeeded, 1 when it did not. `flags` go to FtpPutFileA.
int systemUpload(std::string_view server, std::string_view user, std::string_view password,
                 std::string_view localFile, std::string_view remoteFile, std::uint32_t flags);

}  // namespace zl::ftp
