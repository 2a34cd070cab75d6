// Listing, counting and summing files on a generated tree of 50,000 files in
// 2,500 folders, against a plain FindFirstFileA walk, Scripting.FileSystemObject
// (late-bound, as a VB program would use it) and plain block reads.
#include "bench.hpp"
#include "../tests/win32/files/scratch.hpp"

#include <oleauto.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// GetTempPathA returns a path ending in a backslash, so the tag follows it directly. The process
// id keeps runs at the same time out of each other's files.
std::string tempRoot(const char* tag) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    return std::string(tmp) + tag + std::to_string(GetCurrentProcessId());
}

void makeFile(const std::string& path, DWORD size) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (size) {
        std::string bytes(size, 'x');
        DWORD n = 0;
        WriteFile(h, bytes.data(), size, &n, nullptr);
    }
    CloseHandle(h);
}

using files_test::removeTree;

// 50 folders of 49 subfolders each (2,500 folders), 20 files in every one.
void makeTree(const std::string& root) {
    CreateDirectoryA(root.c_str(), nullptr);
    for (int a = 0; a < 50; ++a) {
        std::string top = root + "\\top" + std::to_string(a);
        CreateDirectoryA(top.c_str(), nullptr);
        for (int b = 0; b <= 49; ++b) {
            // b = 49 stands for the top folder itself, so each top folder gives 49 subfolders and
            // its own 20 files: 50 * 50 * 20 = 50,000 files. The root itself holds only folders.
            std::string dir = b == 49 ? top : top + "\\sub" + std::to_string(b);
            if (b < 49) CreateDirectoryA(dir.c_str(), nullptr);
            for (int f = 0; f < 20; ++f) makeFile(dir + "\\file" + std::to_string(f) + ".dat", (a + b + f) % 7);
        }
    }
}

// The plain walk a C programmer writes: recursive FindFirstFileA, files counted.
template <class OnFile>
void plainWalk(const std::string& dir, const std::string& rel, OnFile&& onFile) {
    // fd and h belong to one level of the recursion, so the caller's listing goes on undisturbed
    // after a subfolder is done. rel is the path below the root with a closing backslash, such as
    // top3\sub7\, ready to be put before a file name.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Without this test the walk would enter the same folder and its parent again and
            // again.
            if (std::strcmp(fd.cFileName, ".") && std::strcmp(fd.cFileName, ".."))
                plainWalk(dir + "\\" + fd.cFileName, rel + fd.cFileName + "\\", onFile);
        } else {
            onFile(rel, fd.cFileName);
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// Late binding by name, as VB's CreateObject and dot calls do.
struct Dispatch {
    // Holds one reference, taken over without AddRef and given up in the destructor. A move
    // empties the source and copying is deleted, so the reference is released once.
    IDispatch* p = nullptr;
    explicit Dispatch(IDispatch* d = nullptr) : p(d) {}
    Dispatch(Dispatch&& o) noexcept : p(o.p) { o.p = nullptr; }
    Dispatch(const Dispatch&) = delete;
    ~Dispatch() {
        if (p) p->Release();
    }
    VARIANT invoke(const wchar_t* name, WORD flags, VARIANT* arg = nullptr) const {
        // The result stays VT_EMPTY when p is null or the name is unknown. The caller owns the
        // returned VARIANT and must clear it or take over its pointer.
        VARIANT result;
        VariantInit(&result);
        DISPID id;
        LPOLESTR n = const_cast<LPOLESTR>(name);
        if (!p || FAILED(p->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id))) return result;
        DISPPARAMS params{arg, nullptr, arg ? 1u : 0u, 0};
        p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, nullptr, nullptr);
        return result;
    }
    Dispatch object(const wchar_t* name, VARIANT* arg = nullptr) const {
        VARIANT v = invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arg);
        // The reference in v passes to the new Dispatch, so v is not cleared here. Any other type
        // is freed and gives an empty Dispatch, on which further calls just return VT_EMPTY.
        if (v.vt == VT_DISPATCH) return Dispatch(v.pdispVal);
        VariantClear(&v);
        return Dispatch();
    }
    long number(const wchar_t* name) const {
        VARIANT v = invoke(name, DISPATCH_PROPERTYGET);
        VARIANT l;
        VariantInit(&l);
        // -1 means that the value could not be converted. l needs no clearing, as a VT_I4 owns
        // nothing.
        long n = SUCCEEDED(VariantChangeType(&l, &v, 0, VT_I4)) ? l.lVal : -1;
        VariantClear(&v);
        return n;
    }
};

// Files counted with FileSystemObject: Folder.Files.Count, then For Each over SubFolders.
long fsoCount(const Dispatch& folder) {
    long n = folder.object(L"Files").number(L"Count");
    Dispatch subs = folder.object(L"SubFolders");
    VARIANT e = subs.invoke(L"_NewEnum", DISPATCH_PROPERTYGET | DISPATCH_METHOD);
    IEnumVARIANT* en = nullptr;
    // QueryInterface takes a reference of its own, so en outlives the VariantClear below. punkVal
    // serves for VT_DISPATCH too, since IDispatch derives from IUnknown.
    if (e.vt == VT_UNKNOWN || e.vt == VT_DISPATCH) e.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&en));
    VariantClear(&e);
    if (!en) return n;
    VARIANT item;
    VariantInit(&item);
    while (en->Next(1, &item, nullptr) == S_OK) {
        if (item.vt == VT_DISPATCH) {
            // Two owners will release this folder: the Dispatch passed down and the VariantClear
            // after it. The extra AddRef pays for the first.
            item.pdispVal->AddRef();
            n += fsoCount(Dispatch(item.pdispVal));
        }
        VariantClear(&item);
    }
    en->Release();
    return n;
}

// The checksum's definition, one bit at a time.
std::uint16_t bitwiseCrc(std::uint16_t reg, const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            // The message bit, highest first, is compared with the bit shifted out of the
            // register. From reg = 0, the byte 0x01 leaves 0 for seven steps; its last bit differs
            // from top and gives 0x8005. Passing the returned register back in continues the sum
            // over the next block.
            unsigned top = (reg >> 15) & 1;
            reg = static_cast<std::uint16_t>(reg << 1);
            if (top != ((static_cast<unsigned char>(p[i]) >> bit) & 1u)) reg ^= 0x8005;
        }
    return reg;
}

}  // namespace

BENCH_CASE(files) {
    auto fileCount = vbt::fn<int(const char*, short*, const char*, long long*)>("ZLFILECOUNT");
    auto fileList = vbt::fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST");
    const std::string root = tempRoot("zlbench-files-");
    // Leftovers under the same name would change the counts.
    removeTree(root);
    makeTree(root);
    short sub = 1;
    long long bytes = 0;

    int ours = 0;
    double tOurs = bench::medianMs(5, [] {}, [&] { ours = fileCount(root.c_str(), &sub, "*.*", &bytes); });
    long plain = 0;
    // The lambda adds to plain, so it is zeroed before each repetition; five walks would otherwise
    // add up to 250,000.
    double tPlain = bench::medianMs(5, [&] { plain = 0; }, [&] { plainWalk(root, "", [&](const std::string&, const char*) { ++plain; }); });
    // The check takes the export's value as one below the number of files: 49,999 for 50,000.
    if (ours + 1 != plain) std::printf("filecount-50k: counts differ (%d, %ld)\n", ours + 1, plain);
    bench::report("filecount-50k", tOurs, tPlain);

    CoInitialize(nullptr);
    CLSID clsid;
    IDispatch* fsoRaw = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(L"Scripting.FileSystemObject", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&fsoRaw)))) {
        // fso must release its object before CoUninitialize; the enclosing block ends its life in
        // time.
        Dispatch fso(fsoRaw);
        std::wstring wroot(root.begin(), root.end());
        long viaFso = 0;
        double tFso = bench::medianMs(3, [] {}, [&] {
            VARIANT path;
            path.vt = VT_BSTR;
            path.bstrVal = SysAllocString(wroot.c_str());
            viaFso = fsoCount(fso.object(L"GetFolder", &path));
            VariantClear(&path);
        });
        if (viaFso != plain) std::printf("filecount-50k-fso: counts differ (%ld, %ld)\n", viaFso, plain);
        bench::report("filecount-50k-fso", tOurs, tFso);
    } else {
        std::printf("filecount-50k-fso: Scripting.FileSystemObject not available\n");
    }
    CoUninitialize();

    vbt::VbArray list(VT_BSTR, ours + 1, 0);
    double tList = bench::medianMs(5, [] {}, [&] { fileList(root.c_str(), &sub, "*.*", list.ref(), &bytes); });
    std::vector<std::string> names;
    double tSorted = bench::medianMs(5, [&] { names.clear(); }, [&] {
        plainWalk(root, "", [&](const std::string& rel, const char* name) { names.push_back(rel + name); });
        std::sort(names.begin(), names.end());
    });
    bench::report("filelist-50k", tList, tSorted);
    removeTree(root);
}

// 256 MB summed in 65535-byte blocks against the same reads without summing.
BENCH_CASE(filecrc_256mb) {
    auto fileCrc = vbt::fn<int(const char*)>("ZLFILECRC32");
    const std::string big = tempRoot("zlbench-crc-") + ".bin";
    {
        HANDLE h = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        std::vector<char> chunk(1 << 20);
        for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 2654435761u >> 13);
        DWORD n = 0;
        for (int i = 0; i < 256; ++i) WriteFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr);
        CloseHandle(h);
    }
    std::vector<char> block(65535);
    int sum = 0;
    std::uint16_t plain = 0;
    bench::Pair t = bench::pairMs(7, [] {}, [&] { sum = fileCrc(big.c_str()); }, [] {}, [&] {
        HANDLE h = CreateFileA(big.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        // At the end of the file ReadFile succeeds with n = 0, so both tests are needed. 256 MB
        // makes 4096 full blocks and a last one of 4096 bytes.
        while (ReadFile(h, block.data(), 65535, &n, nullptr) && n) {
        }
        CloseHandle(h);
    });
    {  // the same sum done bit by bit over the same blocks: the value must agree
        HANDLE h = CreateFileA(big.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD n = 0;
        while (ReadFile(h, block.data(), 65535, &n, nullptr) && n) plain = bitwiseCrc(plain, block.data(), n);
        CloseHandle(h);
    }
    // plain becomes 0..65535 when widened to int, so a 16-bit sum returned with its sign extended
    // would count as different.
    if (sum != plain) std::printf("filecrc-256mb: CHECKSUMS DIFFER (%d, %u)\n", sum, plain);
    bench::report("filecrc-256mb", t.ours, t.baseline);
    DeleteFileA(big.c_str());
}
