// Serial ports: open under a library handle, settings item by item, send,
// receive, flow-control reset, close, and the system's port dialog. The item
// rules live in comitems.cpp; this file only moves them to and from Windows.
#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "core/handles.hpp"
#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "serial/comitems.hpp"

namespace {

namespace hs = zl::handles;
namespace zs = zl::serial;

static_assert(sizeof(DCB) == sizeof(zs::Dcb));
static_assert(offsetof(DCB, ByteSize) == offsetof(zs::Dcb, ByteSize));
static_assert(offsetof(DCB, ErrorChar) == offsetof(zs::Dcb, ErrorChar));

// The Windows handle of an open serial port under the number; null for a free
// number, one of another kind, or one whose open is still in progress.
HANDLE portOf(vb::Long number) {
    auto os = hs::osHandle(number, hs::Kind::SerialPort);
    return os && *os ? reinterpret_cast<HANDLE>(*os) : nullptr;
}

bool getState(HANDLE port, zs::Dcb& out) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    auto r = zl::winCall([&] { return GetCommState(port, &dcb); });
    if (!r.value) return vb::because(r.cause(), false);
    std::memcpy(static_cast<void*>(&out), &dcb, sizeof dcb);
    return true;
}

void setState(HANDLE port, const zs::Dcb& in) {
    DCB dcb;
    std::memcpy(&dcb, &in, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    auto r = zl::winCall([&] { return SetCommState(port, &dcb); });
    if (!r.value) vb::because(r.cause());
}

bool getQueues(HANDLE port, zs::Queues& out) {
    COMMPROP props{};
    auto r = zl::winCall([&] { return GetCommProperties(port, &props); });
    if (!r.value) return vb::because(r.cause(), false);
    out = {props.dwCurrentRxQueue, props.dwCurrentTxQueue};
    return true;
}

}  // namespace

ZL_EXPORT vb::Long __stdcall ZLOPENCOM(const char* port) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        const std::string_view given = zs::trimSpaces(vb::byval(port));
        const std::string device = zs::deviceName(given);
        const std::string name(given.substr(0, 255));
        const int number = hs::reserve(hs::Kind::SerialPort);
        if (number == 0) return vb::because(ERROR_TOO_MANY_OPEN_FILES, 0);
        try {
            // OPEN_EXISTING, as Windows asks for devices: a name that is not a
            // device must not create a file in the caller's folder.
            // Closed unless it comes to be held under the number.
            auto created = zl::winCall([&] {
                return CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            });
            zl::OwnedFile opened{created.value};
            if (!opened) vb::because(created.cause());
            // Only a communications device is held as a port: sends never go
            // into a disk file or another device that happens to bear the name,
            // and the baud rate (item 0) of an open port is never 0.
            zs::Dcb probe;
            if (opened && getState(opened.get(), probe) && probe.BaudRate != 0) {
                hs::attach(number, reinterpret_cast<std::uintptr_t>(opened.get()), name);
                opened.release();
                return number;
            }
            if (opened) vb::because(ERROR_NOT_SUPPORTED);  // a device or file, but no serial port
        } catch (...) {
            vb::because(ERROR_NOT_ENOUGH_MEMORY);
        }
        hs::release(number);
        return number;
    });
}

ZL_EXPORT void __stdcall ZLCLOSECOM(vb::Long handle) {
    vb::guard([&] {
        // Freed and fetched in one step, so two closes of one number never close
        // one Windows handle twice (the second could be someone else's by then).
        auto entry = hs::take(handle, [](const hs::Entry& e) { return e.kind == hs::Kind::SerialPort && e.os != 0; });
        if (!entry) return vb::refused();
        HANDLE port = reinterpret_cast<HANDLE>(entry->os);
        auto r = zl::winCall([&] { return CloseHandle(port); });
        if (!r.value) vb::because(r.cause());
    });
}

ZL_EXPORT vb::Long __stdcall ZLGETCOM(vb::Long handle, vb::Long item) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        HANDLE port = portOf(handle);
        if (!port) return vb::refused(0);
        switch (zs::readSource(item)) {
            case zs::Source::State: {
                zs::Dcb dcb;
                return getState(port, dcb) ? zs::readState(dcb, item) : 0;
            }
            case zs::Source::Errors: {
                DWORD errors = 0;
                COMSTAT stat{};
                auto r = zl::winCall([&] { return ClearCommError(port, &errors, &stat); });
                if (!r.value) return vb::because(r.cause(), 0);
                return zs::readErrors({errors, stat.cbInQue, stat.cbOutQue}, item);
            }
            case zs::Source::Modem: {
                DWORD status = 0;
                auto r = zl::winCall([&] { return GetCommModemStatus(port, &status); });
                if (!r.value) return vb::because(r.cause(), 0);
                return zs::readModem(status, item);
            }
            case zs::Source::Queues: {
                zs::Queues queues;
                return getQueues(port, queues) ? zs::readQueues(queues, item) : 0;
            }
            case zs::Source::None:
                break;
        }
        return vb::refused(0);  // no such item
    });
}

ZL_EXPORT void __stdcall ZLSETCOM(vb::Long handle, vb::Long item, vb::Long value) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        if (!port) return vb::refused();
        switch (zs::writeTarget(item)) {
            case zs::Source::State: {
                zs::Dcb dcb;
                if (!getState(port, dcb)) break;
                if (zs::writeState(dcb, item, value))
                    setState(port, dcb);
                else
                    vb::refused();
                break;
            }
            case zs::Source::Errors: {
                auto r = zl::winCall([&] { return EscapeCommFunction(port, zs::breakFunction(value)); });
                if (!r.value) vb::because(r.cause());
                break;
            }
            case zs::Source::Queues: {
                zs::Queues queues;
                if (!getQueues(port, queues)) break;
                queues = zs::writeQueues(queues, item, value);
                auto r = zl::winCall([&] { return SetupComm(port, queues.rx, queues.tx); });
                if (!r.value) vb::because(r.cause());
                break;
            }
            default:
                vb::refused();  // an item that cannot be set
                break;
        }
    });
}

ZL_EXPORT void __stdcall ZLRESETCOM(vb::Long handle) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        zs::Dcb dcb;
        if (!port) return vb::refused();
        if (!getState(port, dcb)) return;
        zs::resetFlow(dcb);
        setState(port, dcb);
    });
}

ZL_EXPORT void __stdcall ZLSENDSTRINGCOM(vb::Long handle, BSTR* text) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        const std::string_view bytes = vb::byref(text);
        if (!port) return vb::refused();
        if (bytes.empty()) return;
        DWORD written = 0;
        auto r = zl::winCall([&] {
            return WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        });
        if (!r.value)
            vb::because(r.cause());
        else if (written < bytes.size())
            vb::because(ERROR_TIMEOUT);  // the port's write timeout ended the send
    });
}

ZL_EXPORT void __stdcall ZLRECEIVECOM(vb::Long handle, vb::Long count, BSTR* received) {
    vb::guard([&] {
        if (!received) return vb::refused();  // nowhere to put bytes: leave them waiting in the port
        std::string data;
        HANDLE port = portOf(handle);
        // A buffer above the top of a 32-bit process's address space, which
        // Zorlit.DLL can never get, is refused by Zorlit64.DLL as well: it would be
        // had there, and the read would wait for that many bytes.
        constexpr vb::Long kLargestRead = 0x7FFEFFFF;
        if (!port || count <= 0 || count > kLargestRead) vb::refused();
        if (port && count > 0 && count <= kLargestRead) {
            try {
                data.resize(static_cast<std::size_t>(count));
            } catch (...) {
                data.clear();  // no memory for that many: nothing is read
                vb::because(ERROR_NOT_ENOUGH_MEMORY);
            }
            DWORD got = 0;
            zl::WinResult<BOOL> r{FALSE, 0};
            if (!data.empty()) r = zl::winCall([&] { return ReadFile(port, data.data(), static_cast<DWORD>(count), &got, nullptr); });
            if (r.value) {
                data.resize(got);
                // Fewer bytes than asked for: the port's read timeout ended the wait.
                if (got < static_cast<DWORD>(count)) vb::because(ERROR_TIMEOUT);
            } else {
                if (!data.empty()) vb::because(r.cause());
                data.clear();
            }
        }
        vb::store(received, data);
    });
}

ZL_EXPORT void __stdcall ZLGETCONPORTDLG(const char* port) {
    vb::guard([&] {
        std::string name(zs::trimSpaces(vb::byval(port)));
        char server[1] = {0};  // the local computer
        if (!ConfigurePortA(server, GetActiveWindow(), name.data())) vb::becauseLast();
        vb::fpuReset();
    });
}
