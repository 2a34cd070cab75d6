// Socket exports: host look-ups, TCP client and listener, UDP. Thin: the
// connection layer does the work, these convert values and trim texts.
#include <utility>

#include "core/handles.hpp"
#include "frame/owned.hpp"
#include "frame/vb.hpp"
#include "net/netlayer.hpp"

using namespace zl::net;
using zl::handles::Kind;

namespace {

// Returns a trimmed copy that no longer depends on the caller's buffer; a null argument gives an
// empty string.
std::string text(const char* arg) { return std::string(trimSpaces(vb::byval(arg))); }

}  // namespace

ZL_EXPORT BSTR __stdcall ZLLOCALIP(unsigned char index) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(DOTTED(NETRESOLVE("", index))); });
}

ZL_EXPORT BSTR __stdcall ZLADDRIP(const char* host) {
    return vb::guard<BSTR>(nullptr, [&] {
        std::string h = text(host);
        return h.empty() ? vb::refused<BSTR>(nullptr) : vb::result(DOTTED(NETRESOLVE(h, 1)));
    });
}

ZL_EXPORT BSTR __stdcall ZLIPTOADDR(const char* address) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(NETHOSTNAME(NETRESOLVE(text(address), 1))); });
}

ZL_EXPORT vb::Long __stdcall ZLOPENTCPCLIENT(vb::Long port, const char* service, const char* host) {
    return vb::guard<vb::Long>(0, [&] {
        int h = zl::handles::reserve(Kind::Tcp);
        std::string s = text(service);
        if (port > 0 && !s.empty()) {  // ambiguous: neither is chosen
            zl::handles::release(h);
            return vb::refused(0);
        }
        if (port > 0)
            NETOPENTCP(h, text(host), port, "", false, kDefaultTimeout);
        else if (!s.empty())
            NETOPENTCP(h, text(host), -1, s, false, kDefaultTimeout);
        else
            zl::handles::release(vb::refused(h));  // nothing to open: the number stays free
        return h;
    });
}

ZL_EXPORT vb::Long __stdcall ZLOPENTCPSERVER(vb::Long port) {
    return vb::guard<vb::Long>(0, [&] {
        int h = zl::handles::reserve(Kind::Tcp);
        // Differs from the client call in the blank host and in the true flag, which asks for a
        // listener.
        NETOPENTCP(h, "", port, "", true, kDefaultTimeout);
        return h;
    });
}

ZL_EXPORT vb::Long __stdcall ZLOPENUDPCONNECT(vb::Long port) {
    return vb::guard<vb::Long>(0, [&] {
        int h = zl::handles::reserve(Kind::Udp);
        NETOPENUDP(h, port, kDefaultTimeout);
        return h;
    });
}

ZL_EXPORT vb::Long __stdcall ZLACCEPTTCP(vb::Long server) {
    return vb::guard<vb::Long>(0, [&] {
        // The accepted connection gets a number of its own, separate from the server's.
        int h = zl::handles::reserve(Kind::Tcp);
        NETACCEPT(server, h);
        return h;
    });
}

ZL_EXPORT void __stdcall ZLCLOSETCP(vb::Long handle) {
    vb::guard([&] { NETCLOSE(handle, CloseKind::Tcp); });
}

ZL_EXPORT void __stdcall ZLCLOSEUDP(vb::Long handle) {
    vb::guard([&] { NETCLOSE(handle, CloseKind::Udp); });
}

ZL_EXPORT void __stdcall ZLSENDTCP(vb::Long handle, const char* text) {
    // The parameter hides the text() helper, so the trimming is spelled out; it also spares a
    // copy. The payload ends at the first zero byte and loses its outer spaces.
    vb::guard([&] { NETSEND(handle, trimSpaces(vb::byval(text))); });
}

ZL_EXPORT void __stdcall ZLSENDUDP(vb::Long handle, const char* data, const char* host, vb::Long port) {
    vb::guard([&] { NETSENDTO(handle, trimSpaces(vb::byval(data)), NETRESOLVE(text(host), 1), port); });
}

ZL_EXPORT BSTR __stdcall ZLRECEIVETCP(vb::Long handle, vb::Long count) {
    return vb::guard<BSTR>(nullptr, [&] {
        thread_local ByteRun received;  // reused: a receive loop allocates once
        // A count of up to one buffer is received straight into the result
        // string; when fewer bytes come, they are copied into one of their size.
        BSTR whole = nullptr;
        if (count > 0 && count <= kBufferSize) {
            whole = SysAllocStringByteLen(nullptr, static_cast<UINT>(count));
            if (whole) received.lend(reinterpret_cast<char*>(whole), static_cast<std::size_t>(count));
        }
        const auto done = zl::onExit([&] {
            received.endLoan();
            received.trim(2 * kBufferSize);  // a huge count's storage is not kept
            SysFreeString(whole);
        });
        NETRECV(handle, count, received);
        if (whole && received.onLoan() && received.size() == static_cast<std::size_t>(count))
            return std::exchange(whole, nullptr);
        return vb::result(received.view());
    });
}

ZL_EXPORT BSTR __stdcall ZLRECEIVEUDP(vb::Long handle, const char* host, vb::Long port) {
    return vb::guard<BSTR>(nullptr, [&] {
        // The host is looked up as ZLADDRIP does; the datagram may come from any sender.
        NETRESOLVE(text(host), 1);
        vb::because(0);  // the datagram may come from anywhere: the look-up is no failure
        (void)port;
        return vb::result(NETRECVFROM(handle).data);
    });
}
