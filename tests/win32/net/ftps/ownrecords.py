"""TLS 1.2 records of the FTPS test server's own (see tlspeers.py): with the
keys of a session that OpenSSL made, taken from its key log, the server can
send what OpenSSL never would (alerts of every kind, a HelloRequest, a record
whose tag does not verify) and read what the client answers."""
import hashlib
import hmac
import struct

def prf(secret, label, seed, n):
    """The TLS 1.2 PRF with SHA-256."""
    seed = label + seed
    out, a = b"", seed
    while len(out) < n:
        a = hmac.new(secret, a, hashlib.sha256).digest()
        out += hmac.new(secret, a + seed, hashlib.sha256).digest()
    return out[:n]


def split_records(data):
    """Whole records at the front of data, and the rest."""
    records = []
    while len(data) >= 5:
        n = struct.unpack(">H", data[3:5])[0]
        if len(data) < 5 + n:
            break
        records.append((data[0], data[5:5 + n]))
        data = data[5 + n:]
    return records, data


class Records:
    """TLS 1.2 AES-128-GCM record protection of our own for a session that
    OpenSSL made (keys from its key log): the server can then send what
    OpenSSL never would, alerts of every kind, a HelloRequest, a record whose
    tag does not verify."""

    def __init__(self, master, client_random, server_random, client_seq, server_seq):
        block = prf(master, b"key expansion", server_random + client_random, 40)
        from cryptography.hazmat.primitives.ciphers.aead import AESGCM
        self.client = AESGCM(block[0:16])
        self.server = AESGCM(block[16:32])
        self.client_iv, self.server_iv = block[32:36], block[36:40]
        self.client_seq, self.server_seq = client_seq, server_seq

    def seal(self, kind, plain):
        explicit = struct.pack(">Q", self.server_seq)
        aad = explicit + bytes([kind]) + b"\x03\x03" + struct.pack(">H", len(plain))
        body = explicit + self.server.encrypt(self.server_iv + explicit, plain, aad)
        self.server_seq += 1
        return bytes([kind]) + b"\x03\x03" + struct.pack(">H", len(body)) + body

    def open(self, kind, body):
        explicit = body[:8]
        aad = struct.pack(">Q", self.client_seq) + bytes([kind]) + b"\x03\x03" + struct.pack(">H", len(body) - 24)
        self.client_seq += 1
        return self.client.decrypt(self.client_iv + explicit, body[8:], aad)


ALERT, HANDSHAKE, APPLICATION = 21, 22, 23
