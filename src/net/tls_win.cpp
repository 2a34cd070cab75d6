// The TLS layer over Schannel (SSPI in secur32), with the server's certificate
// checked through crypt32's chain engine.
#define SECURITY_WIN32
#include <windows.h>
#include <wincrypt.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "frame/vb.hpp"

#include "frame/owned_win.hpp"
#include "net/netcore.hpp"
#include "net/tls.hpp"

namespace zl::tls {
namespace {

constexpr DWORD kRequest = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                           ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                           ISC_REQ_MANUAL_CRED_VALIDATION;

// Received bytes waiting to be handshaken or decrypted: a little more than a
// few whole records, so that one fetch from the socket can take plenty.
constexpr std::size_t kInCapacity = 4 * kMaxRecord;

// Records encrypted before one send to the socket: 256 KiB of data, as the
// plain upload sends at once (each send to the socket has a fixed cost that
// smaller ones would pay more often).
constexpr std::size_t kRecordsPerSend = 16;

// A peer that asks for a client certificate again and again gets no more tries.
constexpr int kCredentialRounds = 2;

class Deadline {
public:
    explicit Deadline(long ms) : end_(GetTickCount64() + static_cast<ULONGLONG>(std::max(ms, 0L))) {}
    long left() const {
        ULONGLONG now = GetTickCount64();
        return now >= end_ ? 0 : static_cast<long>(end_ - now);
    }

private:
    ULONGLONG end_;
};

// One credentials handle per control connection, shared with its data
// connections: Schannel looks for a session to resume by credentials and name.
struct Credentials {
    CredHandle handle{};
    bool ok = false;
    Credentials() {
        // TLS 1.3 where Windows offers it, else 1.2; nothing older.
        for (DWORD protocols : {DWORD{SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT}, DWORD{SP_PROT_TLS1_2_CLIENT}}) {
            SCHANNEL_CRED c{};
            c.dwVersion = SCHANNEL_CRED_VERSION;
            c.grbitEnabledProtocols = protocols;
            c.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;
            TimeStamp expiry;
            if (AcquireCredentialsHandleA(nullptr, const_cast<char*>(UNISP_NAME_A), SECPKG_CRED_OUTBOUND, nullptr, &c,
                                          nullptr, nullptr, &handle, &expiry) == SEC_E_OK) {
                ok = true;
                return;
            }
        }
    }
    ~Credentials() {
        if (ok) FreeCredentialsHandle(&handle);
    }
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;
};

// A token Schannel allocated for us, sent to the peer and freed.
int sendToken(Wire& wire, SecBuffer& token) {
    int error = 0;
    if (token.pvBuffer && token.cbBuffer > 0)
        error = wire.put(std::string_view(static_cast<const char*>(token.pvBuffer), token.cbBuffer));
    if (token.pvBuffer) FreeContextBuffer(token.pvBuffer);
    token.pvBuffer = nullptr;
    token.cbBuffer = 0;
    return error;
}

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), w.data(), n);
    return w;
}

std::string_view oidOf(const char* oid) { return oid ? std::string_view(oid) : std::string_view(); }

// The size of a certificate's public key in bits; 0 when it cannot be told.
unsigned keyBits(const CERT_PUBLIC_KEY_INFO& key) {
    if (oidOf(key.Algorithm.pszObjId) == szOID_ECC_PUBLIC_KEY)
        return ecKeyBits(std::string_view(reinterpret_cast<const char*>(key.PublicKey.pbData), key.PublicKey.cbData));
    return CertGetPublicKeyLength(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, const_cast<CERT_PUBLIC_KEY_INFO*>(&key));
}

// Windows passes chains that current browsers refuse (signed with MD5 or
// SHA-1, small keys): every certificate of the chain is judged here as well.
bool weakChain(const CERT_CHAIN_CONTEXT& chain) {
    for (DWORD c = 0; c < chain.cChain; ++c) {
        const CERT_SIMPLE_CHAIN& simple = *chain.rgpChain[c];
        for (DWORD i = 0; i < simple.cElement; ++i) {
            const CERT_CHAIN_ELEMENT& e = *simple.rgpElement[i];
            const CERT_INFO& info = *e.pCertContext->pCertInfo;
            CertFacts facts;
            facts.signatureOid = oidOf(info.SignatureAlgorithm.pszObjId);
            facts.keyOid = oidOf(info.SubjectPublicKeyInfo.Algorithm.pszObjId);
            facts.keyBits = keyBits(info.SubjectPublicKeyInfo);
            facts.rootsOwnSignature = i + 1 == simple.cElement && (e.TrustStatus.dwInfoStatus & CERT_TRUST_IS_SELF_SIGNED);
            if (tooWeak(facts)) return true;
        }
    }
    return false;
}

// The chain of the server's certificate, judged by Windows against its
// trusted roots and the host name. The chain's own status is read first:
// a chain that stops at an unknown issuer can pass the SSL policy with no error.
Failure judgeCertificate(CtxtHandle& context, const std::string& name) {
    OwnedCertificate cert;
    if (QueryContextAttributesA(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, cert.put()) != SEC_E_OK || !cert)
        return Failure::NotTrusted;
    LPSTR usages[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH)};
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof para;
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    OwnedCertificateChain chain;
    BOOL built = CertGetCertificateChain(nullptr, cert.get(), nullptr, cert.get()->hCertStore, &para, 0, nullptr,
                                         chain.put());
    cert.reset();
    if (!built || !chain) return Failure::NotTrusted;

    // Revocation is not asked for, so its "unknown" marks say nothing.
    constexpr DWORD kDates = CERT_TRUST_IS_NOT_TIME_VALID | CERT_TRUST_IS_NOT_TIME_NESTED;
    constexpr DWORD kNotAsked = CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
    const DWORD errors = chain.get()->TrustStatus.dwErrorStatus & ~kNotAsked;
    Failure verdict = Failure::None;
    if (errors & ~kDates)
        verdict = Failure::NotTrusted;
    else if (errors & kDates)
        verdict = Failure::Expired;
    if (verdict == Failure::None) {
        std::wstring wide = widen(name);
        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
        ssl.cbSize = sizeof ssl;
        ssl.dwAuthType = AUTHTYPE_SERVER;
        ssl.pwszServerName = wide.data();
        CERT_CHAIN_POLICY_PARA policy{};
        policy.cbSize = sizeof policy;
        policy.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS status{};
        status.cbSize = sizeof status;
        if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy, &status)) {
            verdict = Failure::NotTrusted;
        } else if (status.dwError == static_cast<DWORD>(CERT_E_CN_NO_MATCH)) {
            verdict = Failure::NameMismatch;
        } else if (status.dwError == static_cast<DWORD>(CERT_E_EXPIRED)) {
            verdict = Failure::Expired;
        } else if (status.dwError != 0) {
            verdict = Failure::NotTrusted;
        }
    }
    if (verdict == Failure::None && weakChain(*chain.get())) verdict = Failure::TooWeak;
    return verdict;
}

class SchannelSession final : public Session {
public:
    SchannelSession(std::shared_ptr<Credentials> credentials, std::string name)
        : credentials_(std::move(credentials)), name_(std::move(name)), in_(std::make_unique_for_overwrite<char[]>(kInCapacity)) {}
    ~SchannelSession() override {
        if (hasContext_) DeleteSecurityContext(&context_);
    }

    const std::shared_ptr<Credentials>& credentials() const { return credentials_; }
    const std::string& name() const { return name_; }

    bool hold(std::string_view bytes) {
        if (bytes.size() > kInCapacity) return false;
        std::memcpy(in_.get(), bytes.data(), bytes.size());
        begin_ = 0;
        end_ = bytes.size();
        return true;
    }

    Failure start(Wire& wire) {
        Deadline deadline(wire.waitMs());
        SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &out};
        DWORD attributes = 0;
        TimeStamp expiry;
        SECURITY_STATUS st = InitializeSecurityContextA(&credentials_->handle, nullptr, targetName(), kRequest, 0, 0,
                                                        nullptr, 0, &context_, &outDesc, &attributes, &expiry);
        if (st != SEC_I_CONTINUE_NEEDED) {
            if (out.pvBuffer) FreeContextBuffer(out.pvBuffer);
            if (st == SEC_E_OK) hasContext_ = true;
            vb::because(st == SEC_E_OK ? SEC_E_INTERNAL_ERROR : st);
            return Failure::Handshake;
        }
        hasContext_ = true;
        if (sendToken(wire, out)) return Failure::Handshake;
        if (!negotiate(wire, deadline)) return Failure::Handshake;

        SecPkgContext_ConnectionInfo info{};
        if (QueryContextAttributesA(&context_, SECPKG_ATTR_CONNECTION_INFO, &info) != SEC_E_OK ||
            !(info.dwProtocol & (SP_PROT_TLS1_2 | SP_PROT_TLS1_3)))
            return vb::because(SEC_E_UNSUPPORTED_FUNCTION, Failure::Handshake);  // older than TLS 1.2
        if (QueryContextAttributesA(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK ||
            sizes_.cbMaximumMessage == 0)
            return Failure::Handshake;
        return judgeCertificate(context_, name_);
    }

    long fetch(Wire& wire, char* into, long capacity, long waitMs) override {
        if (capacity <= 0) return 0;
        Deadline deadline(waitMs);
        long copied = 0;
        for (;;) {
            if (plainLeft_ > 0) {
                std::size_t n = std::min(plainLeft_, static_cast<std::size_t>(capacity - copied));
                std::memcpy(into + copied, plain_, n);
                plain_ += n;
                plainLeft_ -= n;
                copied += static_cast<long>(n);
                if (copied == capacity) return copied;
                continue;
            }
            if (broken_ || ended_) {
                if (copied > 0) return copied;
                return ended_ ? 0 : -broken_;
            }
            Record r = firstRecord(held());
            if (r.state == Record::Complete) {
                decryptOne(wire, deadline, r);
                continue;
            }
            if (r.state != Record::Incomplete) {
                broken_ = net::kSocketFailed;  // garbage or a record no peer may send
                continue;
            }
            // Bytes already decrypted go back now: no waiting while holding them.
            if (copied > 0) return copied;
            long got = receive(wire, deadline);
            if (got == 0) {
                // The connection closed without a close notify: that cannot be
                // told from a cut, so it is an error, not the end of the data.
                broken_ = net::kSocketFailed;
            } else if (got == Wire::kTimedOut) {
                return Wire::kTimedOut;
            } else if (got < 0) {
                broken_ = static_cast<int>(-got);
            }
        }
    }

    int send(Wire& wire, std::string_view bytes) override {
        std::lock_guard<std::mutex> g(sending_);
        // Nothing goes out after either side's close notify.
        if (closed_ || ended_) return net::kSocketFailed;
        const std::size_t header = sizes_.cbHeader, trailer = sizes_.cbTrailer;
        const std::size_t most = sizes_.cbMaximumMessage;
        // Room for as many records as this send needs, up to one batch.
        const std::size_t records = std::min(kRecordsPerSend, (bytes.size() + most - 1) / most);
        if (out_.size() < records * (header + most + trailer)) out_.resize(records * (header + most + trailer));
        while (!bytes.empty()) {
            std::size_t used = 0;
            for (std::size_t k = 0; k < kRecordsPerSend && !bytes.empty(); ++k) {
                const std::size_t n = std::min(most, bytes.size());
                char* base = out_.data() + used;
                std::memcpy(base + header, bytes.data(), n);
                SecBuffer b[4] = {
                    {static_cast<unsigned long>(header), SECBUFFER_STREAM_HEADER, base},
                    {static_cast<unsigned long>(n), SECBUFFER_DATA, base + header},
                    {static_cast<unsigned long>(trailer), SECBUFFER_STREAM_TRAILER, base + header + n},
                    {0, SECBUFFER_EMPTY, nullptr},
                };
                SecBufferDesc desc{SECBUFFER_VERSION, 4, b};
                SECURITY_STATUS st;
                {
                    std::lock_guard<std::mutex> c(crypt_);
                    st = EncryptMessage(&context_, 0, &desc, 0);
                }
                if (st != SEC_E_OK) return net::kSocketFailed;
                // The three parts as one record, whatever sizes Schannel reports.
                std::size_t record = 0;
                for (int i = 0; i < 3; ++i) {
                    if (b[i].pvBuffer != base + record) std::memmove(base + record, b[i].pvBuffer, b[i].cbBuffer);
                    record += b[i].cbBuffer;
                }
                used += record;
                bytes.remove_prefix(n);
            }
            if (int e = wire.put(std::string_view(out_.data(), used))) return e;
        }
        return 0;
    }

    void close(Wire& wire) override {
        std::lock_guard<std::mutex> g(sending_);
        if (closed_ || !hasContext_) return;
        closed_ = true;
        DWORD type = SCHANNEL_SHUTDOWN;
        SecBuffer control{sizeof type, SECBUFFER_TOKEN, &type};
        SecBufferDesc controlDesc{SECBUFFER_VERSION, 1, &control};
        std::lock_guard<std::mutex> c(crypt_);
        if (ApplyControlToken(&context_, &controlDesc) != SEC_E_OK) return;
        SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &out};
        DWORD attributes = 0;
        TimeStamp expiry;
        SECURITY_STATUS st = InitializeSecurityContextA(&credentials_->handle, &context_, targetName(), kRequest, 0, 0,
                                                        nullptr, 0, nullptr, &outDesc, &attributes, &expiry);
        if ((st == SEC_E_OK || st == SEC_I_CONTINUE_NEEDED) && out.pvBuffer)
            wire.putAtOnce(std::string_view(static_cast<const char*>(out.pvBuffer), out.cbBuffer));
        if (out.pvBuffer) FreeContextBuffer(out.pvBuffer);
    }

private:
    std::string_view held() const { return {in_.get() + begin_, end_ - begin_}; }
    char* targetName() { return name_.empty() ? nullptr : name_.data(); }

    // More bytes from the socket behind those held, within what is left of the
    // wait: as Wire::fetch.
    long receive(Wire& wire, const Deadline& deadline) {
        if (begin_ > 0) {
            std::memmove(in_.get(), in_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (end_ == kInCapacity) return -static_cast<long>(net::kSocketFailed);
        long left = deadline.left();
        if (left <= 0) return Wire::kTimedOut;
        long got = wire.fetch(in_.get() + end_, static_cast<long>(kInCapacity - end_), left);
        if (got > 0) end_ += static_cast<std::size_t>(got);
        return got;
    }

    // The handshake messages after the first: until Schannel reports the
    // session made. Also what a peer's request for a new handshake (or a
    // TLS 1.3 message after the handshake) goes through.
    bool negotiate(Wire& wire, const Deadline& deadline) {
        int credentialRounds = 0;
        bool needMore = held().empty();
        for (;;) {
            if (needMore) {
                if (receive(wire, deadline) <= 0) return false;
                needMore = false;
            }
            Record r = firstRecord(held());
            if (r.state == Record::NotTls || r.state == Record::TooLong) return vb::because(SEC_E_ILLEGAL_MESSAGE, false);
            if (r.state == Record::Incomplete) {
                needMore = true;
                continue;
            }
            SecBuffer in[2] = {
                {static_cast<unsigned long>(end_ - begin_), SECBUFFER_TOKEN, in_.get() + begin_},
                {0, SECBUFFER_EMPTY, nullptr},
            };
            SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
            SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
            SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &out};
            DWORD attributes = 0;
            TimeStamp expiry;
            SECURITY_STATUS st;
            {
                std::lock_guard<std::mutex> c(crypt_);
                st = InitializeSecurityContextA(&credentials_->handle, &context_, targetName(), kRequest, 0, 0,
                                                &inDesc, 0, nullptr, &outDesc, &attributes, &expiry);
            }
            if (st == SEC_E_INCOMPLETE_MESSAGE) {
                if (out.pvBuffer) FreeContextBuffer(out.pvBuffer);
                needMore = true;
                continue;
            }
            if (st == SEC_I_INCOMPLETE_CREDENTIALS) {
                // Asked for a client certificate: there is none; go on without.
                if (out.pvBuffer) FreeContextBuffer(out.pvBuffer);
                if (++credentialRounds > kCredentialRounds) return false;
                continue;
            }
            const std::size_t before = begin_;
            if (in[1].BufferType == SECBUFFER_EXTRA && in[1].cbBuffer <= end_ - begin_)
                begin_ = end_ - in[1].cbBuffer;
            else
                begin_ = end_;
            const bool answered = out.pvBuffer && out.cbBuffer > 0;
            const bool sent = sendToken(wire, out) == 0;  // on failure, the alert for the peer
            if (st == SEC_E_OK) return sent;
            if (st != SEC_I_CONTINUE_NEEDED) return vb::because(st, false);
            if (!sent) return false;
            // Each round takes bytes, answers, or waits for more: never a spin.
            needMore = held().empty() || (begin_ == before && !answered);
        }
    }

    // Decrypts the complete record at the front of what is held.
    void decryptOne(Wire& wire, const Deadline& deadline, const Record& r) {
        SecBuffer b[4] = {
            {static_cast<unsigned long>(r.size), SECBUFFER_DATA, in_.get() + begin_},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
        };
        SecBufferDesc desc{SECBUFFER_VERSION, 4, b};
        SECURITY_STATUS st;
        {
            std::lock_guard<std::mutex> c(crypt_);
            st = DecryptMessage(&context_, &desc, 0, nullptr);
        }
        SecBuffer* data = nullptr;
        SecBuffer* extra = nullptr;
        for (auto& x : b) {
            if (x.BufferType == SECBUFFER_DATA && !data) data = &x;
            if (x.BufferType == SECBUFFER_EXTRA && !extra) extra = &x;
        }
        if (st == SEC_E_OK) {
            alertRefused_ = false;
            begin_ += r.size;
            if (data && data->cbBuffer > 0) {
                plain_ = static_cast<const char*>(data->pvBuffer);
                plainLeft_ = data->cbBuffer;
            } else if (r.type == kAlert) {
                // Wine shows the peer's close notify (or any alert) as an empty
                // success: the alert record is the end.
                ended_ = true;
            }
            return;
        }
        if (st == SEC_I_CONTEXT_EXPIRED) {
            begin_ += r.size;
            ended_ = true;
            return;
        }
        if (st == SEC_I_RENEGOTIATE) {
            // What Schannel hands back as extra is for the handshake to take.
            std::size_t rest = extra && extra->cbBuffer <= r.size ? extra->cbBuffer : 0;
            begin_ += r.size - rest;
            // A handshake record after the handshake is a TLS 1.2 server's
            // HelloRequest. A new handshake gains nothing here, and a client
            // may leave the request unanswered: the session goes on. (A TLS 1.3
            // message after the handshake comes as data and goes to Schannel.)
            if (r.type == kHandshake) return;
            if (!negotiate(wire, deadline)) broken_ = net::kSocketFailed;
            return;
        }
        if (r.type == kAlert && !alertRefused_) {
            // An alert other than a close notify, which Wine's Schannel refuses
            // whether it is a warning or fatal. After a warning the session
            // still decrypts; after a fatal alert it decrypts nothing more, so
            // the next record (or the peer's close) fails the session. A second
            // refused alert in a row fails it at once (after a fatal alert even
            // the close notify is refused).
            alertRefused_ = true;
            begin_ += r.size;
            return;
        }
        broken_ = net::kSocketFailed;
    }

    std::shared_ptr<Credentials> credentials_;
    std::string name_;
    CtxtHandle context_{};
    bool hasContext_ = false;
    SecPkgContext_StreamSizes sizes_{};

    // Received, not yet handshaken or decrypted: [begin_, end_) of in_.
    std::unique_ptr<char[]> in_;
    std::size_t begin_ = 0, end_ = 0;
    // Decrypted, not yet handed out (inside in_, before begin_).
    const char* plain_ = nullptr;
    std::size_t plainLeft_ = 0;
    std::atomic<bool> ended_{false};  // the peer's close notify came (read by senders too)
    int broken_ = 0;
    bool alertRefused_ = false;  // the last record was an alert Schannel refused

    std::mutex sending_;  // one send at a time uses out_
    std::mutex crypt_;    // one Schannel call at a time on the context
    std::string out_;
    bool closed_ = false;
};

}  // namespace

Started handshake(Wire& wire, std::string_view held, std::string_view serverName, const Session* sibling) {
    const auto* other = dynamic_cast<const SchannelSession*>(sibling);
    auto credentials = other ? other->credentials() : std::make_shared<Credentials>();
    if (!credentials->ok) return {};
    auto s = std::make_unique<SchannelSession>(credentials, other ? other->name() : std::string(serverName));
    if (!s->hold(held)) return {};
    Failure f = s->start(wire);
    if (f != Failure::None) return {nullptr, f};
    return {std::move(s), Failure::None};
}

}  // namespace zl::tls
