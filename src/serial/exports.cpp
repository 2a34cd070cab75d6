// Serial ports: open under a library handle, settings item by item, send,
// receive, flow-control reset, close, and the system's port dialog. The item
// rules live in comitems.cpp; this file only moves them to and from Windows.
#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "frame/calllayer.hpp"
#include "frame/vb.hpp"
#include "net/handles.hpp"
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
    if (!zl::winCall([&] { return GetCommState(port, &dcb); }).value) return false;
    std::memcpy(&out, &dcb, sizeof dcb);
    return true;
}

void setState(HANDLE port, const zs::Dcb& in) {
    DCB dcb;
    std::memcpy(&dcb, &in, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    zl::winCall([&] { return SetCommState(port, &dcb); });
}

bool getQueues(HANDLE port, zs::Queues& out) {
    COMMPROP props{};
    if (!zl::winCall([&] { return GetCommProperties(port, &props); }).value) return false;
    out = {props.dwCurrentRxQueue, props.dwCurrentTxQueue};
    return true;
}

// Closes a port handle that is not (yet) held under a number.
struct OpenPort {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~OpenPort() {
        if (h != INVALID_HANDLE_VALUE) zl::winCall([&] { return CloseHandle(h); });
    }
};

}  // namespace

ZL_EXPORT vb::Long __stdcall ZLOPENCOM(const char* port) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        const std::string_view given = zs::trimSpaces(vb::byval(port));
        const std::string device = zs::deviceName(given);
        const std::string name(given.substr(0, 255));
        const int number = hs::reserve(hs::Kind::SerialPort);
        if (number == 0) return 0;
        try {
            // OPEN_EXISTING, as Windows asks for devices: a name that is not a
            // device must not create a file in the caller's folder.
            OpenPort opened;
            opened.h = zl::winCall([&] {
                return CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            }).value;
            // Only a communications device is held as a port: sends never go
            // into a disk file or another device that happens to bear the name,
            // and the baud rate (item 0) of an open port is never 0.
            zs::Dcb probe;
            if (opened.h != INVALID_HANDLE_VALUE && getState(opened.h, probe) && probe.BaudRate != 0) {
                hs::attach(number, reinterpret_cast<std::uintptr_t>(opened.h), name);
                opened.h = INVALID_HANDLE_VALUE;
                return number;
            }
        } catch (...) {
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
        if (!entry) return;
        HANDLE port = reinterpret_cast<HANDLE>(entry->os);
        zl::winCall([&] { return CloseHandle(port); });
    });
}

ZL_EXPORT vb::Long __stdcall ZLGETCOM(vb::Long handle, vb::Long item) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        HANDLE port = portOf(handle);
        if (!port) return 0;
        switch (zs::readSource(item)) {
            case zs::Source::State: {
                zs::Dcb dcb;
                return getState(port, dcb) ? zs::readState(dcb, item) : 0;
            }
            case zs::Source::Errors: {
                DWORD errors = 0;
                COMSTAT stat{};
                if (!zl::winCall([&] { return ClearCommError(port, &errors, &stat); }).value) return 0;
                return zs::readErrors({errors, stat.cbInQue, stat.cbOutQue}, item);
            }
            case zs::Source::Modem: {
                DWORD status = 0;
                if (!zl::winCall([&] { return GetCommModemStatus(port, &status); }).value) return 0;
                return zs::readModem(status, item);
            }
            case zs::Source::Queues: {
                zs::Queues queues;
                return getQueues(port, queues) ? zs::readQueues(queues, item) : 0;
            }
            case zs::Source::None:
                break;
        }
        return 0;
    });
}

ZL_EXPORT void __stdcall ZLSETCOM(vb::Long handle, vb::Long item, vb::Long value) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        if (!port) return;
        switch (zs::writeTarget(item)) {
            case zs::Source::State: {
                zs::Dcb dcb;
                if (getState(port, dcb) && zs::writeState(dcb, item, value)) setState(port, dcb);
                break;
            }
            case zs::Source::Errors:
                zl::winCall([&] { return EscapeCommFunction(port, zs::breakFunction(value)); });
                break;
            case zs::Source::Queues: {
                zs::Queues queues;
                if (!getQueues(port, queues)) break;
                queues = zs::writeQueues(queues, item, value);
                zl::winCall([&] { return SetupComm(port, queues.rx, queues.tx); });
                break;
            }
            default:
                break;
        }
    });
}

ZL_EXPORT void __stdcall ZLRESETCOM(vb::Long handle) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        zs::Dcb dcb;
        if (!port || !getState(port, dcb)) return;
        zs::resetFlow(dcb);
        setState(port, dcb);
    });
}

ZL_EXPORT void __stdcall ZLSENDSTRINGCOM(vb::Long handle, BSTR* text) {
    vb::guard([&] {
        HANDLE port = portOf(handle);
        const std::string_view bytes = vb::byref(text);
        if (!port || bytes.empty()) return;
        DWORD written = 0;
        zl::winCall([&] {
            return WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        });
    });
}

ZL_EXPORT void __stdcall ZLRECEIVECOM(vb::Long handle, vb::Long count, BSTR* received) {
    vb::guard([&] {
        if (!received) return;  // nowhere to put bytes: leave them waiting in the port
        std::string data;
        HANDLE port = portOf(handle);
        // A buffer above the top of a 32-bit process's address space, which
        // Zorlit.DLL can never get, is refused by Zorlit64.DLL as well: it would be
        // had there, and the read would wait for that many bytes.
        constexpr vb::Long kLargestRead = 0x7FFEFFFF;
        if (port && count > 0 && count <= kLargestRead) {
            try {
                data.resize(static_cast<std::size_t>(count));
            } catch (...) {
                data.clear();  // no memory for that many: nothing is read
            }
            DWORD got = 0;
            if (!data.empty() &&
                zl::winCall([&] { return ReadFile(port, data.data(), static_cast<DWORD>(count), &got, nullptr); })
                    .value)
                data.resize(got);
            else
                data.clear();
        }
        vb::store(received, data);
    });
}

ZL_EXPORT void __stdcall ZLGETCONPORTDLG(const char* port) {
    vb::guard([&] {
        std::string name(zs::trimSpaces(vb::byval(port)));
        char server[1] = {0};  // the local computer
        ConfigurePortA(server, GetActiveWindow(), name.data());
        vb::fpuReset();
    });
}
