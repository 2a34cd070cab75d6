// Files, folders, disks, versions and checksums: the exports. Each converts its
// arguments, runs the logic of walk/dirs/version/crc and converts the result.
#include <windows.h>
#include <winver.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/errors.hpp"
#include "core/find_win.hpp"
#include "core/numberedfile_win.hpp"
#include "files/crc.hpp"
#include "files/dirs.hpp"
#include "files/version.hpp"
#include "files/walk.hpp"
#include "frame/calllayer.hpp"
#include "frame/trim.hpp"
#include "frame/vb.hpp"

using namespace zl;
using zl::find::firstIsFile;

namespace {

// A Currency is an integer counting ten-thousandths, so one byte is stored as 10000.
constexpr vb::Currency kCurrencyScale = 10000;

// Whole bytes as Currency, held at the largest amount rather than wrapping.
vb::Currency currencyBytes(std::uint64_t bytes) {
    // Dividing the limit first lets the comparison run before the multiplication, which could
    // otherwise overflow. The largest amount that still fits is 922337203685477 bytes.
    constexpr std::uint64_t most = std::numeric_limits<vb::Currency>::max() / kCurrencyScale;
    return bytes > most ? std::numeric_limits<vb::Currency>::max() : static_cast<vb::Currency>(bytes) * kCurrencyScale;
}

vb::Currency currencyFromDouble(double bytes) {
    double scaled = std::nearbyint(bytes * kCurrencyScale);
    // Written as a negated "less than" so that a NaN also lands here. The bound 9.2e18 lies just
    // under the 64-bit limit of about 9.223e18, which keeps the cast below in range.
    if (!(scaled < 9.2e18)) return std::numeric_limits<vb::Currency>::max();
    return static_cast<vb::Currency>(scaled);
}

// Lower bound - 1 of a list, wrapping as a Long does.
vb::Long belowLower(SAFEARRAY** list) {
    // The list functions return this on failure, the same value as a walk that finds nothing: 0
    // for an array starting at 1, -1 for one starting at 0. Unsigned arithmetic makes the wrap at
    // the lowest Long well defined.
    return static_cast<vb::Long>(static_cast<std::uint32_t>(vb::ARRLBOUND(list, 1)) - 1u);
}

// A null pointer means no subfolders; any non-zero Integer means yes, not just VB's True.
bool descend(const vb::Integer* withSubfolders) { return withSubfolders && *withSubfolders != 0; }

// Connects the walk to the real directory search: the walking code receives plain Found entries
// and needs no Windows types. The callback returns true for every entry, so it does not itself end
// the search.
bool searchAll(const std::string& pattern, const std::function<void(const walk::Found&)>& onEntry) {
    return find::each(pattern, [&](const WIN32_FIND_DATAA& fd) {
        onEntry({find::nameOf(fd), fd.dwFileAttributes, fd.nFileSizeLow});
        return true;
    });
}

struct Walked {
    walk::Outcome outcome;
    vb::Long last = -1;  // the running index at the end
};

// Runs a walk; the list functions store entry i while i is not above the upper bound.
Walked runWalk(const char* folder, const vb::Integer* withSubfolders, walk::Walker what, const char* mask,
               SAFEARRAY** list) {
    // Shared by the counting and listing exports. Without a list the lower bound is taken as 0, so
    // the index starts at -1 and three matches end at 2: the result is the last index, not the
    // count.
    walk::Request rq{what, descend(withSubfolders), vb::byval(mask), &activeCodePage()};
    const bool listing = list != nullptr;
    vb::ArrayView view = listing ? vb::stringArray(list) : vb::ArrayView();
    const std::int64_t lower = listing ? vb::ARRLBOUND(list, 1) : 0;
    std::int64_t index = lower - 1;
    std::int64_t lastStored = lower - 1;
    std::string entry;
    Walked w;
    w.outcome = walk::run(vb::byval(folder), rq, searchAll, [&](std::string_view rel, const walk::Found& f) {
        // Counting goes on past the end of the array. With bounds 1 to 10 and 25 matches, ten
        // entries are stored and 25 is returned, which tells the caller how large the array has to
        // be.
        ++index;
        if (!view.contains(index)) return;
        entry.clear();
        if (what == walk::Walker::Folders) entry += '\\';
        entry.append(rel).append(f.name);
        view.storeText(index, entry);
        lastStored = index;
    });
    // Sorts just the slots filled by this walk, and skips the sort when none was. The BSTR
    // pointers are swapped, not their texts, so the array still owns each string once. Sorting
    // comes after storing: an array that is too small holds the first entries found, not the first
    // in sorted order.
    if (view && lastStored >= view.lower()) {
        BSTR* first = view.at<BSTR>(view.lower());
        BSTR* end = view.at<BSTR>(lastStored) + 1;
        std::sort(first, end, [](BSTR a, BSTR b) { return walk::storedLess(vb::bytes(a), vb::bytes(b)); });
    }
    // A start folder without a match is an answer; one that cannot be searched keeps its cause.
    if (w.outcome.started || vb::recorded() == ERROR_FILE_NOT_FOUND || vb::recorded() == ERROR_NO_MORE_FILES)
        vb::because(0);
    // Counts are Longs: they wrap as VB's would past 2^31 entries.
    w.last = static_cast<vb::Long>(static_cast<std::uint32_t>(index));
    return w;
}

// The version record of a file and what its directory entry says.
struct FileFacts {
    version::Record record;
    // Last tie-breaker of ZLFILEISNEWER, used when version numbers and dates are equal.
    std::uint32_t sizeLow = 0;
};

std::optional<FileFacts> READVERSION(std::string_view fileName) {
    std::string name(trimSpaces(fileName));
    // An empty name stands for the running program: a null module handle yields the path of the
    // process's executable.
    if (name.empty()) {
        char own[MAX_PATH + 1] = {};
        DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
        name.assign(own, std::min<DWORD>(n, MAX_PATH));
    }
    auto fd = find::first(name);
    if (!fd) return std::nullopt;  // the search's cause stands
    FileFacts facts;
    facts.sizeLow = fd->nFileSizeLow;
    FILETIME local;
    SYSTEMTIME st{};
    // The date is the last write time in local time. If the conversion fails, the record gets
    // "00.00.0 00:00:00" rather than being given up.
    if (FileTimeToLocalFileTime(&fd->ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &st))
        facts.record.dateText = version::dateText(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    else
        facts.record.dateText = version::dateText(0, 0, 0, 0, 0, 0);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(name.c_str(), &ignored);
    // A file without version information is still an answer: the record keeps its initial numbers
    // and the date set above.
    if (size) {
        auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
        // This will point into block, so the fields have to be copied out before block is released
        // at the end of this scope.
        VS_FIXEDFILEINFO* info = nullptr;
        UINT infoSize = 0;
        if (GetFileVersionInfoA(name.c_str(), 0, size, block.get()) &&
            VerQueryValueA(block.get(), "\\", reinterpret_cast<void**>(&info), &infoSize) && info &&
            infoSize >= sizeof(VS_FIXEDFILEINFO)) {
            facts.record.major = HIWORD(info->dwFileVersionMS);
            facts.record.minor = LOWORD(info->dwFileVersionMS);
            // Both halves of the low word pair go into one number: halves 2 and 5 are joined as
            // the text "0205" and read as 205.
            facts.record.build = version::buildNumber(info->dwFileVersionLS);
        }
    }
    vb::fpuReset();
    return facts;
}

bool isDirectory(const std::string& path) {
    auto r = winCall([&] { return GetFileAttributesA(path.c_str()); });
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
    // test a missing path would pass as a directory.
    return r.value != INVALID_FILE_ATTRIBUTES && (r.value & FILE_ATTRIBUTE_DIRECTORY);
}

struct DiskSpace {
    double free = 0, total = 0;
};

std::optional<DiskSpace> diskSpace(const char* drive) {
    std::string root = dirs::diskRoot(vb::byval(drive), activeCodePage());
    DWORD spc = 0, bps = 0, freeClusters = 0, clusters = 0;
    auto r = winCall([&] {
        return GetDiskFreeSpaceA(root.empty() ? nullptr : root.c_str(), &spc, &bps, &freeClusters, &clusters);
    });
    if (!r.value) return vb::because(r.cause(), std::nullopt);
    // Computed in double because the 32-bit product overflows early: 8 sectors of 512 bytes times
    // 1048576 clusters is already 2^32.
    double unit = double(spc) * double(bps);
    return DiskSpace{unit * double(freeClusters), unit * double(clusters)};
}

}  // namespace

// ---- Existence and enumeration ------------------------------------------------

ZL_EXPORT vb::Long __stdcall ZLFILEEXISTS(const char* fileName) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        // Existence is reported as -1, VB's True, whereas ZLFOLDEREXISTS reports 1. Callers should
        // test for non-zero instead of comparing both with True.
        return vb::answer(firstIsFile(std::string(trimSpaces(vb::byval(fileName)))) ? -1 : 0);
    });
}

ZL_EXPORT vb::Long __stdcall ZLFOLDEREXISTS(const char* folderName) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        // The name is passed on untrimmed, unlike in ZLFILEEXISTS. An entry that exists but is not
        // a directory gives 0.
        auto fd = find::first(std::string(vb::byval(folderName)));
        return vb::answer(fd && (fd->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0);
    });
}

ZL_EXPORT BSTR __stdcall ZLGETNEXTFILE(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&] {
        // The search for a free name asks the disk through this callback, with the same test that
        // ZLFILEEXISTS uses.
        std::string next = walk::nextFileName(
            vb::byval(fileName), [](const std::string& c) { return firstIsFile(c); }, activeCodePage());
        vb::because(0);  // the names tried and found taken are the answer, not failures
        return vb::result(next);
    });
}

ZL_EXPORT vb::Long __stdcall ZLFOLDERCOUNT(const char* folder, vb::Integer* withSubfolders) {
    // The result is the count minus one, so -1 means no folders as well as failure; the recorded
    // cause tells the two apart.
    return vb::guard<vb::Long>(-1, [&] {
        return runWalk(folder, withSubfolders, walk::Walker::Folders, nullptr, nullptr).last;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFOLDERLIST(const char* folder, vb::Integer* withSubfolders, SAFEARRAY** list) {
    return vb::guard<vb::Long>(belowLower(list), [&] {
        return runWalk(folder, withSubfolders, walk::Walker::Folders, nullptr, list).last;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILECOUNT(const char* folder, vb::Integer* withSubfolders, const char* mask,
                                         vb::Currency* totalBytes) {
    return vb::guard<vb::Long>(-1, [&] {
        // Cleared before the walk so that a call which ends early does not leave the caller's old
        // amount standing. A null pointer means the total is not wanted.
        if (totalBytes) *totalBytes = 0;
        Walked w = runWalk(folder, withSubfolders, walk::Walker::Files, mask, nullptr);
        if (totalBytes) *totalBytes = currencyBytes(w.outcome.bytes);
        return w.last;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILELIST(const char* folder, vb::Integer* withSubfolders, const char* mask,
                                        SAFEARRAY** list, vb::Currency* totalBytes) {
    return vb::guard<vb::Long>(belowLower(list), [&] {
        if (totalBytes) *totalBytes = 0;
        Walked w = runWalk(folder, withSubfolders, walk::Walker::Files, mask, list);
        // The total comes from the walk, which is not told how large the array is, so entries that
        // did not fit do not reduce it.
        if (totalBytes) *totalBytes = currencyBytes(w.outcome.bytes);
        return w.last;
    });
}

// ---- Directories, volumes, disks ------------------------------------------------

ZL_EXPORT vb::IntegerResult __stdcall ZLMAKEDIR(const char* path) {
    return vb::guard<vb::IntegerResult>(0, [&]() -> vb::IntegerResult {
        auto steps = dirs::makeDirSteps(vb::byval(path), activeCodePage());
        if (!steps) return vb::refused(0);
        DWORD last = 0;  // the last step's refusal, should the path not be a directory at the end
        // Steps that already exist are refused by the system and tolerated: for "C:\A\B" with
        // "C:\A" present, the first call fails and the second creates B. Any other refusal ends
        // the loop with its cause.
        for (const std::string& step : *steps) {
            auto r = winCall([&] { return CreateDirectoryA(step.c_str(), nullptr); });
            if (!r.value && !dirs::tolerated(localFileError(r.error))) return vb::because(r.cause(), 0);
            last = r.value ? 0 : r.error;
        }
        // The tolerated numbers also cover a bad name or a file in the way:
        // success means the whole path is a directory now.
        if (isDirectory(steps->back())) return -1;
        return vb::because(last ? last : ERROR_ALREADY_EXISTS, 0);
    });
}

ZL_EXPORT vb::Long __stdcall ZLCHANGEDIR(const char* path) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        dirs::ChangeDirPlan plan = dirs::changeDirPlan(vb::byval(path), activeCodePage());
        // The drive must become current first, because the folder no longer names it: "D:\Work" is
        // applied as "D:" and then "\Work". If the second call fails, the change of drive remains.
        if (!plan.drive.empty()) {
            auto r = winCall([&] { return SetCurrentDirectoryA(plan.drive.c_str()); });
            if (!r.value) return vb::because(r.cause(), 0);
        }
        auto r = winCall([&] { return SetCurrentDirectoryA(plan.folder.c_str()); });
        return r.value ? 1 : vb::because(r.cause(), 0);
    });
}

ZL_EXPORT BSTR __stdcall ZLVOLUMELABEL(const char* drive) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        std::string root = dirs::volumeRoot(vb::byval(drive), activeCodePage());
        if (root.empty()) return vb::refused<BSTR>(nullptr);  // no drive named: not the current one
        char label[261] = {};
        auto r = winCall([&] {
            return GetVolumeInformationA(root.c_str(), label, 260, nullptr, nullptr, nullptr, nullptr, 0);
        });
        if (!r.value) return vb::because<BSTR>(r.cause(), nullptr);
        // The buffer is zeroed and one byte longer than the size given to the system, so the label
        // is terminated even at full length.
        return vb::result(std::string_view(label, strnlen(label, 260)));
    });
}

ZL_EXPORT vb::Currency __stdcall ZLDISKFREE(const char* drive) {
    return vb::guard<vb::Currency>(0, [&]() -> vb::Currency {
        auto space = diskSpace(drive);
        return space ? currencyFromDouble(space->free) : 0;
    });
}

ZL_EXPORT vb::Currency __stdcall ZLDISKSIZE(const char* drive) {
    return vb::guard<vb::Currency>(0, [&]() -> vb::Currency {
        auto space = diskSpace(drive);
        return space ? currencyFromDouble(space->total) : 0;
    });
}

ZL_EXPORT double __stdcall ZLFORMATBYTES(vb::Currency bytes, vb::Long* unit) {
    return vb::guard<double>(0.0, [&] {
        // Works on a copy so that a null unit behaves like 0, which lets the unit be picked. The
        // unit used is written back when there is somewhere to put it.
        vb::Long u = unit ? *unit : 0;
        double r = dirs::formatBytes(bytes, u);
        if (unit) *unit = u;
        return r;
    });
}

// Files are read under a library number, shared with other readers and writers.
static bool openForReading(zl::NumberedFile& f, const std::string& name) {
    // Sharing for writing lets a file be read while another program has it open for writing, so
    // its length may change during the reading.
    return f.open(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
}

// Zero is the valid size of an empty file, so failure needs a value of its own: -10000 as stored,
// which VB shows as -1.
constexpr vb::Currency notAFile = -1 * kCurrencyScale;

ZL_EXPORT vb::Currency __stdcall ZLFILESIZE(const char* fileName) {
    return vb::guard<vb::Currency>(notAFile, [&]() -> vb::Currency {
        std::string name(trimSpaces(vb::byval(fileName)));
        // The test can also fail without a recorded cause, because something was found that is not
        // a file; access denied is then reported.
        if (!firstIsFile(name)) return vb::because(vb::recorded() ? vb::recorded() : ERROR_ACCESS_DENIED, notAFile);
        zl::NumberedFile f;
        std::uint64_t size = 0;
        if (!openForReading(f, name) || !f.size(size)) return notAFile;
        return currencyBytes(size);
    });
}

// ---- Versions and checksums -----------------------------------------------------

ZL_EXPORT BSTR __stdcall ZLFILEVERSION(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        auto facts = READVERSION(vb::byval(fileName));
        return facts ? vb::result(version::describe(facts->record)) : nullptr;
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILEISNEWER(const char* first, const char* second, vb::Long asText) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        // In text mode the arguments are version texts in the layout ZLFILEVERSION returns, not
        // file names. No file is opened, and sizes are left out because the text has none.
        if (vb::yes(asText))
            return version::compare(version::parse(vb::byval(first)), version::parse(vb::byval(second)), false, 0, 0);
        auto a = READVERSION(trimSpaces(vb::byval(first)));
        auto b = READVERSION(trimSpaces(vb::byval(second)));
        // This 0 has the same value as zlFirstOlder, so a caller has to look at the recorded cause
        // before trusting the answer.
        if (!a || !b) return 0;
        return version::compare(a->record, b->record, true, a->sizeLow, b->sizeLow);
    });
}

ZL_EXPORT vb::Long __stdcall ZLCRC32(BSTR* text) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        std::string_view t = vb::byref(text);
        // The checksum fills 16 bits, so the Long lies between 0 and 65535. An empty text leaves
        // the register at its start and gives 0.
        return crc::update(0, t.data(), t.size());
    });
}

ZL_EXPORT vb::Long __stdcall ZLFILECRC32(const char* fileName) {
    return vb::guard<vb::Long>(0, [&]() -> vb::Long {
        std::string name(trimSpaces(vb::byval(fileName)));
        if (name.empty()) return vb::because(ERROR_FILE_NOT_FOUND, 0);
        if (!find::first(name)) return 0;
        zl::NumberedFile f;
        std::uint64_t length = 0;
        if (!openForReading(f, name) || !f.size(length)) return 0;
        constexpr std::uint32_t kBlock = 65535;
        auto block = std::make_unique_for_overwrite<unsigned char[]>(kBlock);
        std::uint16_t reg = 0;
        // The register is carried from block to block, so the sum does not depend on where the
        // blocks are cut: 100000 bytes are read as 65535 and 34465. The length taken at opening
        // bounds the loop, so bytes appended meanwhile are not summed.
        for (std::uint64_t left = length; left > 0;) {
            std::uint32_t want = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, kBlock));
            std::int64_t got = f.read(reinterpret_cast<char*>(block.get()), want);
            if (got < 0) return 0;  // a file that cannot be read has no checksum
            if (got == 0) break;    // shorter than it was: sum what is there
            reg = crc::update(reg, block.get(), static_cast<std::size_t>(got));
            left -= static_cast<std::uint64_t>(got);
        }
        // An empty file also sums to 0, the value returned on failure; the number alone does not
        // separate them.
        return reg;
    });
}
