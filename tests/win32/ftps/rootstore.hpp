// The test CA in the Wine prefix's trusted roots (the local machine's Root
// store), for the FTPS tests, the tour and the benchmark.
//
// A root is added in a store session of its own, and removed by deleting its
// registry key: Wine may bring back a root deleted through the store.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>
#include <vector>

namespace rootstore {

constexpr const char* kTestCa = "Zorlit Test CA";

inline std::string keyOf(const std::string& thumbprintHex) {
    return "Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\" + thumbprintHex;
}

// Removes every trusted root named `name`; true when none is left.
inline bool forget(const char* name = kTestCa) {
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0,
                                     CERT_SYSTEM_STORE_LOCAL_MACHINE | CERT_STORE_READONLY_FLAG, "Root");
    if (!store) return false;
    std::vector<std::string> keys;
    PCCERT_CONTEXT c = nullptr;
    while ((c = CertEnumCertificatesInStore(store, c)) != nullptr) {
        char subject[256] = {};
        CertGetNameStringA(c, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, subject, sizeof subject);
        if (std::string(subject) != name) continue;
        BYTE hash[20];
        DWORD size = sizeof hash;
        if (!CertGetCertificateContextProperty(c, CERT_SHA1_HASH_PROP_ID, hash, &size)) continue;
        std::string hex;
        for (DWORD i = 0; i < size; ++i) {
            char b[3];
            wsprintfA(b, "%02X", hash[i]);
            hex += b;
        }
        keys.push_back(keyOf(hex));
    }
    CertCloseStore(store, 0);
    bool ok = true;
    for (const auto& k : keys) {
        LONG r = RegDeleteKeyA(HKEY_LOCAL_MACHINE, k.c_str());
        ok = ok && (r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND);
    }
    return ok;
}

// Trusts the DER certificate `der` (after removing older test CAs of its name).
inline bool trust(const std::string& der, const char* name = kTestCa) {
    forget(name);
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
    if (!store) return false;
    BOOL added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                  static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                  nullptr);
    CertCloseStore(store, 0);
    return added != FALSE;
}

}  // namespace rootstore
