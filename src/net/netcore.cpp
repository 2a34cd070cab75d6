/*
 * Turns blocks of bytes fetched through a Feed into lines or byte runs. RecvBuffer keeps whatever
 * a fetch brought beyond the current request, so readLine and receiveUpTo can take turns on one
 * buffer without losing data. Both use up the buffer before they fetch again, and both report a
 * time-out that follows received bytes as the end of the data, not as an error.
 */
#include "net/netcore.hpp"

#include <algorithm>
#include <cstring>

namespace zl::net {

WaitTime waitTime(int timeoutMs) {
    if (timeoutMs < 0) return {0, 0};
    return {timeoutMs / 1024, (timeoutMs % 1024) * 1024L};
}

std::string DOTTED(std::uint32_t networkOrder) {
    unsigned char b[4];
    // Copying the bytes in memory order keeps the first address byte first, whatever the byte
    // order of the machine.
    std::memcpy(b, &networkOrder, 4);
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (i) out += '.';
        out += std::to_string(b[i]);
    }
    return out;
}

std::size_t RecvBuffer::moveTo(std::string& out, std::size_t n) {
    std::size_t k = std::min(n, held());
    out.append(data_.get() + begin_, k);
    begin_ += k;
    return k;
}

std::size_t RecvBuffer::moveTo(ByteRun& out, std::size_t n) {
    std::size_t k = std::min(n, held());
    out.append({data_.get() + begin_, k});
    begin_ += k;
    return k;
}

// Gives space for k more bytes behind those held. The size stays as it is: the caller writes, then
// counts the bytes itself, as append does. A later call may move the storage, so the pointer must
// not be kept.
char* ByteRun::room(std::size_t k) {
    if (lent_) {
        if (lentCapacity_ - size_ >= k) return lent_ + size_;
        const char* bytes = lent_;
        // Lent memory that is too small is left for owned storage. With 10 bytes held, 12 lent and
        // 5 wanted, the inner call makes room for 15. Clearing lent_ and size_ first sends that
        // call down the owned path with nothing to copy.
        lent_ = nullptr;
        const std::size_t had = size_;
        size_ = 0;
        std::memcpy(room(had + k), bytes, had);
        size_ = had;
    }
    if (capacity_ - size_ < k) {
        // At least doubling keeps many small appends from copying everything each time.
        std::size_t want = std::max(size_ + k, capacity_ * 2);
        auto bigger = std::make_unique_for_overwrite<char[]>(want);
        if (size_) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = want;
    }
    return data_.get() + size_;
}

void ByteRun::append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
}

void ByteRun::trim(std::size_t keep) {
    // Storage is released only while no bytes are held, so trimming cannot lose data.
    if (capacity_ > keep && size_ == 0) {
        data_.reset();
        capacity_ = 0;
    }
}

// True once LF is reached; false when the buffer or the budget runs out first, with the part so
// far left in line. CR is dropped wherever it stands, but it and LF count against the budget: "220
// ok" with CR LF adds 6 characters and spends 8.
bool RecvBuffer::takeLine(std::string& line, std::size_t& budget) {
    const char* p = data_.get();
    while (begin_ < end_ && budget > 0) {
        // Copy the run up to the next CR or LF in one go.
        std::size_t limit = std::min(end_, begin_ + budget);
        std::size_t run = begin_;
        while (run < limit && p[run] != '\n' && p[run] != '\r') ++run;
        line.append(p + begin_, run - begin_);
        budget -= run - begin_;
        begin_ = run;
        if (begin_ == limit) break;
        char c = p[begin_++];
        --budget;
        if (c == '\n') return true;
    }
    return false;
}

namespace {

// Refills an empty buffer: the count, 0 when the wait timed out, -1 when the
// peer closed, or a negated error number below that.
long refill(RecvBuffer& buffer, Feed& feed) {
    long got = feed.fetch(buffer.fillArea(), kBufferSize);
    // Tested before the sign, so that a time-out is not passed on as an error number.
    if (got == Feed::kTimedOutFetch) return 0;
    if (got == 0) return -1;
    if (got < 0) return got;
    buffer.filled(static_cast<std::size_t>(got));
    return got;
}

}  // namespace

ReadResult readLine(RecvBuffer& buffer, Feed& feed) {
    ReadResult r;
    std::size_t budget = kBufferSize;
    for (;;) {
        // The budget spans all refills. A longer line comes back in pieces, with neither an error
        // nor endOfData set, and the next call continues it.
        if (buffer.takeLine(r.text, budget) || budget == 0) return r;
        long got = refill(buffer, feed);
        if (got > 0) continue;
        if (got == 0) {  // time-out
            // A time-out is an error only if no text has come; a partial line is returned with
            // endOfData set.
            if (r.text.empty())
                r.error = kTimedOut;
            else
                r.endOfData = true;
            return r;
        }
        if (got == -1) {  // peer closed
            r.endOfData = true;
            return r;
        }
        // A line cut by a failed connection is no line.
        r.text.clear();
        r.error = static_cast<int>(-got);
        return r;
    }
}

int receiveUpTo(RecvBuffer& buffer, Feed& feed, long n, ByteRun& out, bool& endOfData) {
    out.clear();
    endOfData = false;
    if (n <= 0) return kOk;
    std::size_t want = static_cast<std::size_t>(n);
    // If this does not satisfy the request, the buffer is now empty, which the direct fetch below
    // relies on to keep the bytes in order.
    buffer.moveTo(out, want);
    while (out.size() < want) {
        long got;
        std::size_t before = out.size();
        if (want - before >= static_cast<std::size_t>(kBufferSize)) {
            // Whatever one recv brings fits: it goes straight to the result,
            // and the (empty) buffer keeps nothing back.
            got = feed.fetch(out.room(kBufferSize), kBufferSize);
            if (got > 0) out.grew(static_cast<std::size_t>(got));
            // The else matters: a time-out just mapped to 0 must not be mapped on to -1, the mark
            // for a closed peer.
            if (got == Feed::kTimedOutFetch) got = 0;
            else if (got == 0) got = -1;
        } else {
            got = refill(buffer, feed);
            if (got > 0) buffer.moveTo(out, want - before);
        }
        if (got == 0) {
            if (out.empty()) return kTimedOut;
            endOfData = true;
            return kOk;
        }
        if (got == -1) {
            endOfData = true;
            return kOk;
        }
        if (got < 0) return static_cast<int>(-got);  // the bytes already received are kept
        // A fetch that did not fill its area suggests nothing more is waiting, so the call returns
        // what it has instead of blocking for the full n. A full one goes round again.
        if (got < kBufferSize && buffer.empty()) return kOk;
    }
    return kOk;
}

ReadResult receiveUpTo(RecvBuffer& buffer, Feed& feed, long n) {
    ReadResult r;
    ByteRun run;
    r.error = receiveUpTo(buffer, feed, n, run, r.endOfData);
    r.text.assign(run.view());
    return r;
}

}  // namespace zl::net
