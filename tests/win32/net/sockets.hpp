// The socket exports as the net tests call them, declared once.
#pragma once

#include "vbcall.hpp"

namespace {

using vbt::fn;
using vbt::take;

auto LOCALIP = [](int slot) { return take(fn<BSTR(int)>("ZLLOCALIP")(slot)); };
auto ADDRIP = [](const char* h) { return take(fn<BSTR(const char*)>("ZLADDRIP")(h)); };
auto IPTOADDR = [](const char* a) { return take(fn<BSTR(const char*)>("ZLIPTOADDR")(a)); };
const auto OPENTCPCLIENT = fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
const auto OPENTCPSERVER = fn<int(int)>("ZLOPENTCPSERVER");
const auto OPENUDP = fn<int(int)>("ZLOPENUDPCONNECT");
const auto ACCEPTTCP = fn<int(int)>("ZLACCEPTTCP");
const auto CLOSETCP = fn<void(int)>("ZLCLOSETCP");
const auto CLOSEUDP = fn<void(int)>("ZLCLOSEUDP");
const auto SENDTCP = fn<void(int, const char*)>("ZLSENDTCP");
const auto SENDUDP = fn<void(int, const char*, const char*, int)>("ZLSENDUDP");
auto RECEIVETCP = [](int h, int count) { return take(fn<BSTR(int, int)>("ZLRECEIVETCP")(h, count)); };
auto RECEIVEUDP = [](int h, const char* host, int port) {
    return take(fn<BSTR(int, const char*, int)>("ZLRECEIVEUDP")(h, host, port));
};

}  // namespace
