#!/usr/bin/python3
"""FTP-over-TLS peers for the FTPS tests, on 127.0.0.1 and free ports.

  tlspeers.py start STATE [pyftpd]
                             makes the certificates and starts every server (or
                             only the pyftpdlib ones); each writes its port to
                             STATE/<name>.port
  tlspeers.py stop STATE     stops them
  tlspeers.py certs STATE    (also done by start) only makes the certificates

Certificates (STATE/certs, made with openssl at each start): a test CA
("Zorlit Test CA", ca.der is what the tests import into the Wine prefix's
trusted roots), a second CA that nobody trusts, and server certificates signed
for localhost and 127.0.0.1: good (by the test CA), wrongname (for
wrong.invalid), expired (dates in the past) and untrusted (by the second CA).

Servers:
  vsftpd-reuse     vsftpd, explicit TLS, require_ssl_reuse=YES (its default)
  vsftpd           vsftpd, explicit TLS, require_ssl_reuse=NO, strict_ssl_read_eof=YES
  vsftpd-implicit  vsftpd, implicit TLS, require_ssl_reuse=NO
    all with ssl_enable, force_local_logins_ssl, force_local_data_ssl and, since
    the tests log in anonymously (a local login would need a system account),
    force_anon_logins_ssl and force_anon_data_ssl. Anonymous may write in /pub
    (STATE/vsroot/pub). vsftpd needs root and its "ftp" user; without them these
    are not started (and their tests say so).
  pyftpd           pyftpdlib's TLS handler, explicit TLS required, zuser/zpass on
                   STATE/pyroot
  pyftpd-implicit  the same handler with the handshake first
  pyftpd-open      the same root, TLS allowed but not required (the benchmark
                   compares plain and TLS transfers on it)
  scripted         a scripted server of our own, see Scripted below
  stall            a scripted server that answers AUTH TLS with 234 and then
                   sends a record header and a few bytes, and nothing more
  stall-reply      a scripted server that logs in over TLS and then answers PWD
                   with half a record, and nothing more
  trickle          a scripted server that logs in over TLS and then answers PWD
                   with a long line, one byte per record every 3 seconds
  stall-data       a scripted server whose download sends 50,000 bytes and then
                   nothing for 70 seconds, then closes and answers 226

Every server ends on its own after LIFETIME seconds.
"""
import datetime
import json
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time

from ownrecords import ALERT, HANDSHAKE, APPLICATION, Records, split_records

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peerkit import VSFTPD_ANONYMOUS, can_run_vsftpd, end_later, spawn, start_vsftpd, vsftpd_layout, \
    wait_for_ports, write_port

OPENSSL = "openssl"
SAN = "DNS:localhost,IP:127.0.0.1"


# ---------------------------------------------------------------- certificates

CA_CONFIG = """
[ ca ]
default_ca = zl
[ zl ]
database = {d}/index.txt
new_certs_dir = {d}
serial = {d}/serial
default_md = sha256
policy = anything
unique_subject = no
email_in_dn = no
[ anything ]
commonName = supplied
[ inter ]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
[ server ]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = $ENV::ZL_SAN
"""


def openssl(*args, env=None):
    subprocess.run([OPENSSL, *args], check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE, env=env)


def stamp(when):
    return when.strftime("%Y%m%d%H%M%SZ")


def make_certs(state):
    d = os.path.join(state, "certs")
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    for ca, name in (("ca", "Zorlit Test CA"), ("otherca", "Zorlit Untrusted CA")):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{d}/{ca}.key", "-out", f"{d}/{ca}.pem",
                "-days", "30", "-subj", f"/CN={name}", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("x509", "-in", f"{d}/ca.pem", "-outform", "DER", "-out", f"{d}/ca.der")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{d}/server.key", "-out", f"{d}/server.csr",
            "-subj", "/CN=localhost")
    openssl("req", "-new", "-key", f"{d}/server.key", "-out", f"{d}/wrong.csr", "-subj", "/CN=wrong.invalid")
    with open(f"{d}/ca.cnf", "w") as f:
        f.write(CA_CONFIG.format(d=d))
    open(f"{d}/index.txt", "w").close()
    with open(f"{d}/serial", "w") as f:
        f.write("1000\n")
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.timedelta(days=1)
    certs = {  # name: (csr, CA, valid from, valid to, alternative names)
        "good": ("server", "ca", now - day, now + 20 * day, SAN),
        "wrongname": ("wrong", "ca", now - day, now + 20 * day, "DNS:wrong.invalid"),
        "expired": ("server", "ca", now - 20 * day, now - 2 * day, SAN),
        "untrusted": ("server", "otherca", now - day, now + 20 * day, SAN),
    }
    for name, (csr, ca, start, end, san) in certs.items():
        sign(d, csr, ca, name, start, end, san)
        full(d, name, "server.key")
    make_weak_certs(d, now - day, now + 20 * day)
    return d


def sign(d, csr, ca, name, start, end, san=SAN, md="sha256", extensions="server"):
    openssl("ca", "-batch", "-config", f"{d}/ca.cnf", "-cert", f"{d}/{ca}.pem", "-keyfile", f"{d}/{ca}.key",
            "-in", f"{d}/{csr}.csr", "-out", f"{d}/{name}.pem", "-notext", "-extensions", extensions, "-md", md,
            "-startdate", stamp(start), "-enddate", stamp(end), env={**os.environ, "ZL_SAN": san})


def full(d, name, key, chain=()):
    """Certificate, the chain above it and the key in one file, as vsftpd and
    pyftpdlib take them."""
    with open(f"{d}/{name}-full.pem", "w") as out:
        for part in (name,) + tuple(chain):
            out.write(open(f"{d}/{part}.pem").read())
        out.write(open(f"{d}/{key}").read())


def make_weak_certs(d, start, end):
    """Chains that Windows may accept but that are too weak to trust, under the
    test CA: weak-<what> is a leaf signed with MD5 or SHA-1 or with an RSA key
    of 1024 bits; weak-inter-<what> a good leaf under an intermediate that is
    so. sha1root is a good leaf under a second root, which signed itself with
    SHA-1 (a root's own signature is not judged; sha1root.der is trusted too)."""
    openssl("req", "-newkey", "rsa:1024", "-nodes", "-keyout", f"{d}/small.key", "-out", f"{d}/small.csr",
            "-subj", "/CN=localhost")
    sign(d, "server", "ca", "weak-md5", start, end, md="md5")
    sign(d, "server", "ca", "weak-sha1", start, end, md="sha1")
    sign(d, "small", "ca", "weak-rsa1024", start, end)
    for name in ("weak-md5", "weak-sha1"):
        full(d, name, "server.key")
    full(d, "weak-rsa1024", "small.key")
    for what, bits, md in (("md5", 2048, "md5"), ("sha1", 2048, "sha1"), ("rsa1024", 1024, "sha256")):
        inter = f"inter-{what}"
        openssl("req", "-newkey", f"rsa:{bits}", "-nodes", "-keyout", f"{d}/{inter}.key", "-out", f"{d}/{inter}.csr",
                "-subj", f"/CN=Zorlit Intermediate {what}")
        sign(d, inter, "ca", inter, start, end, md=md, extensions="inter")
        sign(d, "server", inter, f"weak-inter-{what}", start, end)
        full(d, f"weak-inter-{what}", "server.key", (inter,))
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha1", "-keyout", f"{d}/sha1ca.key",
            "-out", f"{d}/sha1ca.pem", "-days", "30", "-subj", "/CN=Zorlit Test SHA-1 Root",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("x509", "-in", f"{d}/sha1ca.pem", "-outform", "DER", "-out", f"{d}/sha1ca.der")
    sign(d, "server", "sha1ca", "sha1root", start, end)
    full(d, "sha1root", "server.key")


def cert(state, name):
    return os.path.join(state, "certs", name + "-full.pem")


# ---------------------------------------------------------------- vsftpd

VSFTPD = VSFTPD_ANONYMOUS + """ssl_enable=YES
implicit_ssl={implicit}
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
force_local_logins_ssl=YES
force_local_data_ssl=YES
require_ssl_reuse={reuse}
strict_ssl_read_eof={strict}
ssl_ciphers=HIGH
rsa_cert_file={cert}
xferlog_enable=NO
"""


def run_vsftpd(state, name, implicit, reuse, strict, root, empty):
    start_vsftpd(state, name, VSFTPD, root=root, empty=empty, implicit="YES" if implicit else "NO",
                 reuse="YES" if reuse else "NO", strict="YES" if strict else "NO", cert=cert(state, "good"))


# ---------------------------------------------------------------- pyftpdlib

def run_pyftpd(state):
    import logging
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import TLS_FTPHandler
    from pyftpdlib.ioloop import IOLoop
    from pyftpdlib.servers import FTPServer
    from OpenSSL import SSL

    logging.basicConfig(level=logging.CRITICAL)
    root = os.path.join(state, "pyroot")
    auth = DummyAuthorizer()
    auth.add_user("zuser", "zpass", root, perm="elradfmwMT")
    auth.add_anonymous(root)

    class Explicit(TLS_FTPHandler):
        authorizer = auth
        certfile = cert(state, "good")
        banner = "Zorlit TLS test server ready."
        tls_control_required = True
        tls_data_required = True
        # TLS 1.2 or newer, as the client asks.
        ssl_options = SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3 | SSL.OP_NO_TLSv1 | SSL.OP_NO_TLSv1_1

    class Implicit(Explicit):
        def handle(self):
            # The handshake first; the greeting then goes out inside it.
            self.secure_connection(self.ssl_context)
            TLS_FTPHandler.handle(self)

    class Open(Explicit):
        tls_control_required = False
        tls_data_required = False

    loop = IOLoop.instance()
    servers = []
    for name, handler in (("pyftpd", Explicit), ("pyftpd-implicit", Implicit), ("pyftpd-open", Open)):
        server = FTPServer(("127.0.0.1", 0), handler, ioloop=loop)
        server.max_cons = 64
        servers.append((name, server))
    for name, server in servers:
        write_port(state, name, server.socket.getsockname()[1])
    end_later()
    servers[0][1].serve_forever(handle_exit=False)


# ---------------------------------------------------------------- scripted

class Channel:
    """A connection, plain until secure(); TLS through memory BIOs so that every
    byte on the wire is ours to see and to send. After take_over() the records
    are our own (see Records)."""

    def __init__(self, sock, raw_log=None):
        self.sock = sock
        self.raw_log = raw_log
        self.tls = None
        self.own = None  # Records, once taken over
        self.raw = b""   # received bytes not yet taken as records (own records)
        self.hello_in, self.hello_out = b"", b""  # the handshake's bytes, both ways
        self.alerts = []  # (level, description) of the client's alerts (own records)
        self.done = False  # the handshake is over
        self.inbox = b""  # plain bytes received, not yet read

    def log_raw(self, data):
        if self.raw_log:
            with open(self.raw_log, "ab") as f:
                f.write(data)

    def _pull(self):
        data = self.sock.recv(65536)
        self.log_raw(data)
        return data

    def _flush(self):
        out = self.outgoing.read()
        if out:
            if not self.done:
                self.hello_out += out
            self.sock.sendall(out)

    def secure(self, context):
        self.incoming, self.outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
        self.tls = context.wrap_bio(self.incoming, self.outgoing, server_side=True)
        if self.inbox:
            self.incoming.write(self.inbox)
            self.inbox = b""
        self.done = False
        while True:
            try:
                self.tls.do_handshake()
                self._flush()
                self.done = True
                return
            except ssl.SSLWantReadError:
                self._flush()
                data = self._pull()
                if not data:
                    raise ConnectionError("closed during the handshake")
                self.hello_in += data
                self.incoming.write(data)

    def take_over(self, keylog):
        """Our own records from here on (a TLS 1.2 AES-GCM session whose keys
        are in the key log)."""
        ins, _ = split_records(self.hello_in)
        outs, _ = split_records(self.hello_out)
        client_random = ins[0][1][6:38]
        server_random = outs[0][1][6:38]
        master = None
        with open(keylog) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0] == "CLIENT_RANDOM" and bytes.fromhex(parts[1]) == client_random:
                    master = bytes.fromhex(parts[2])
        # Records after each side's ChangeCipherSpec are protected, from number 0.
        def protected(records):
            kinds = [k for k, _ in records]
            return len(kinds) - kinds.index(20) - 1
        self.own = Records(master, client_random, server_random, protected(ins), protected(outs))
        self.raw = self.incoming.read()

    def recv(self):
        """Bytes; b"" at the end. Sets self.ended to "close_notify" or "eof"."""
        if self.inbox:
            data, self.inbox = self.inbox, b""
            return data
        if not self.tls:
            data = self._pull()
            if not data:
                self.ended = "eof"
            return data
        if self.own:
            return self._own_recv()
        while True:
            try:
                data = self.tls.read(65536)
                if not data:  # a clean close notify reads as no bytes
                    self.ended = "close_notify"
                return data
            except ssl.SSLZeroReturnError:
                self.ended = "close_notify"
                return b""
            except ssl.SSLWantReadError:
                self._flush()
                data = self._pull()
                if not data:
                    self.ended = "eof"
                    return b""
                self.incoming.write(data)

    def _own_recv(self):
        while True:
            records, self.raw = split_records(self.raw)
            data = b""
            for kind, body in records:
                plain = self.own.open(kind, body)
                if kind == APPLICATION:
                    data += plain
                elif kind == ALERT:
                    self.alerts.append((plain[0], plain[1]))
                    if plain[1] == 0:
                        self.ended = "close_notify"
                        return data
                elif kind == HANDSHAKE:
                    raise ConnectionError("the client began a new handshake")
            if data:
                return data
            more = self._pull()
            if not more:
                self.ended = "eof"
                return b""
            self.raw += more

    def wait_record(self, seconds):
        """Waits up to `seconds` for a record of the client (own records)."""
        self.sock.settimeout(seconds)
        try:
            while not split_records(self.raw)[0]:
                more = self._pull()
                if not more:
                    return
                self.raw += more
        except socket.timeout:
            pass
        finally:
            self.sock.settimeout(None)
        records, rest = split_records(self.raw)
        # Alerts are taken here; data stays for the next read.
        while records and records[0][0] == ALERT:
            kind, body = records.pop(0)
            plain = self.own.open(kind, body)
            self.alerts.append((plain[0], plain[1]))
            self.raw = self.raw[5 + len(body):]

    def send_record(self, kind, plain):
        self.sock.sendall(self.own.seal(kind, plain))

    def readline(self):
        line = b""
        while b"\n" not in line:
            data = self.recv()
            if not data:
                return None
            line += data
        cut = line.index(b"\n") + 1
        self.inbox = line[cut:] + self.inbox
        return line[:cut]

    def send(self, data):
        if self.own:
            for at in range(0, len(data), 16384):
                self.send_record(APPLICATION, data[at:at + 16384])
        elif self.tls:
            self.tls.write(data)
            self._flush()
        else:
            self.sock.sendall(data)

    def records_of(self, data):
        if self.own:
            return b"".join(self.own.seal(APPLICATION, data[at:at + 16384]) for at in range(0, len(data), 16384))
        self.tls.write(data)
        return self.outgoing.read()

    def send_half(self, data):
        """The first half of the records that would carry `data`."""
        out = self.records_of(data)
        self.sock.sendall(out[:len(out) // 2])

    def send_bad(self, data):
        """The first record that would carry `data`, with its tag spoilt."""
        first = self.records_of(data[:1000])
        self.sock.sendall(first[:-1] + bytes([first[-1] ^ 1]))

    def close_notify(self):
        if self.own:
            self.send_record(ALERT, b"\x01\x00")
            return
        try:
            self.tls.unwrap()
        except ssl.SSLWantReadError:
            pass
        self._flush()


def server_context(state, which="good", tls_max=None, keylog=None):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    if tls_max == "1.1":
        # A server too old for the client: it offers nothing newer than TLS 1.1.
        ctx.set_ciphers("DEFAULT@SECLEVEL=0")
        ctx.minimum_version = ssl.TLSVersion.TLSv1
        ctx.maximum_version = ssl.TLSVersion.TLSv1_1
    if keylog:
        # The one suite the own records speak, with its keys logged.
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        ctx.set_ciphers("ECDHE-RSA-AES128-GCM-SHA256")
        ctx.keylog_filename = keylog
    if which.startswith("weak") or which == "sha1root":
        ctx.set_ciphers("DEFAULT@SECLEVEL=0")  # OpenSSL would not serve the weak chains otherwise
    ctx.load_cert_chain(cert(state, which))
    return ctx


DEFAULTS = {"USER": ["331 Password required"], "PASS": ["230 Logged in"], "TYPE": ["200 Type set"],
            "CWD": ["250 Okay"], "PWD": ['257 "/" is the current folder'], "PBSZ": ["200 PBSZ=0"],
            "PROT": ["200 Protection set to Private"], "AUTH": ["234 Proceed with negotiation"],
            "QUIT": ["221 Bye"]}


class Scripted:
    """The scripted server: before each connection the test writes
    STATE/scenario.json:
      {"cert": "good" | "wrongname" | "expired" | "untrusted", "implicit": false,
       "after_auth": null | "garbage" | "cut" | "too_long" | "stall",
       "replies": {"LINE or VERB": [lines]}, "data": {"LIST": "text"},
       "list_close_notify": false, "after": {"LIST": [lines]},
       "stall_reply": null | "VERB", "trickle_reply": null | "VERB", "tls_max": null | "1.1", "data_garbage": false,
       "data_cert": null | "wrongname" | ..., "data_cut": n, "data_end": "close_notify" | "fin" | "reset" |
       "half" | "bad_tag" | "plain" | "fatal_alert" | "fatal_alert_then_data" | "hello_request" | "warning" | "stall",
       "own_records": false, "hello_request": {"VERB": "wait" | "now"}, "warning_before": null | "VERB",
       "end_after": {"VERB": "cut" | "whole"}}
    LIST and RETR send their "data" text over the data connection (protected
    after PROT P, with the data_cert certificate when one is named); with
    data_garbage, a text line instead of a handshake. With data_end, the first
    data_cut bytes go and the data connection then ends that way (see
    end_data). With own_records the sessions are TLS 1.2 with records of our
    own (ownrecords.py), which the alerts and HelloRequests need: a
    HelloRequest before the reply to VERB ("wait": and a while for the
    client's answer), a warning alert before it, or the reply's first line
    (without its line end: "cut") and the session's end in place of it.
    Logs: STATE/plain.bin (bytes received before TLS), STATE/wire.bin (every byte
    received on the control connection), STATE/commands.txt (command lines, as
    decrypted), STATE/ended.txt (how the control connection ended: close_notify
    or eof). A server with a fixed scenario (stall, stall-reply, trickle) keeps
    none: its tests run beside those that read the scripted server's logs."""

    def __init__(self, state, conn, fixed=None):
        self.state = state
        self.scenario = fixed
        if fixed is None:
            try:
                with open(os.path.join(state, "scenario.json")) as f:
                    self.scenario = json.load(f)
            except (OSError, ValueError):
                self.scenario = {}
        self.keylog = os.path.join(state, "keylog.txt") if self.scenario.get("own_records") else None
        self.context = server_context(state, self.scenario.get("cert", "good"), self.scenario.get("tls_max"),
                                      self.keylog)
        self.keep_logs = fixed is None
        self.control = Channel(conn, self.path("wire.bin") if self.keep_logs else None)
        self.listener = None
        self.prot = False

    def path(self, name):
        return os.path.join(self.state, name)

    def log(self, name, data):
        if not self.keep_logs:
            return
        with open(self.path(name), "ab") as f:
            f.write(data)

    def reply(self, lines):
        for line in lines:
            self.control.send(line.encode("latin-1") + b"\r\n")

    def answer(self, line, verb):
        t = self.scenario.get("replies", {})
        return t.get(line, t.get(verb, DEFAULTS.get(verb, ["500 Unknown command"])))

    def misbehave(self, how):
        sock = self.control.sock
        if how == "garbage":
            sock.sendall(b"This is not what you asked for.\r\n")
        elif how == "too_long":
            sock.sendall(b"\x16\x03\x03\xff\xff" + b"\x00" * 64)
        elif how == "stall":
            sock.sendall(b"\x16\x03\x03\x00\x40" + b"\x02" * 10)
        elif how == "cut":
            sock.recv(65536)  # the client's hello, unanswered
            return
        time.sleep(150)  # longer than any wait of the client

    def secure_control(self):
        self.control.secure(self.context)
        if self.keylog:
            self.control.take_over(self.keylog)

    def before_reply(self, verb):
        """What the scenario sends before the reply to `verb`; False when the
        reply is not to follow."""
        c = self.control
        hello = self.scenario.get("hello_request", {})
        if verb in hello:
            c.send_record(HANDSHAKE, b"\x00\x00\x00\x00")
            if hello[verb] == "wait":  # for the client's answer (or a while for nothing)
                c.wait_record(2)
        if verb == self.scenario.get("warning_before"):
            c.send_record(ALERT, b"\x01\x70")  # unrecognized_name, as a warning
        ending = self.scenario.get("end_after", {}).get(verb)
        if ending:
            # The reply's line, whole or without its line end, then the session's
            # end, in one piece (own records).
            line = self.answer(verb, verb)[0].encode("latin-1") + (b"\r\n" if ending == "whole" else b"")
            c.sock.sendall(c.own.seal(APPLICATION, line) + c.own.seal(ALERT, b"\x01\x00"))
            return False
        return True

    def run(self):
        if self.scenario.get("implicit"):
            self.secure_control()
        self.reply(self.scenario.get("greeting", ["220 Scripted TLS server ready"]))
        while True:
            raw = self.control.readline()
            if raw is None:
                break
            if not self.control.tls:
                self.log("plain.bin", raw)
            line = raw.rstrip(b"\r\n").decode("latin-1")
            self.log("commands.txt", raw.rstrip(b"\r\n") + b"\n")
            verb = line.split(" ", 1)[0].upper()
            if verb == "AUTH":
                lines = self.answer(line, verb)
                self.reply(lines)
                if not lines[-1].startswith("234"):
                    continue
                if self.scenario.get("after_auth"):
                    self.misbehave(self.scenario["after_auth"])
                    return
                self.secure_control()
                continue
            if verb == self.scenario.get("trickle_reply"):
                # A long reply line, one byte per record, a record every 3 s.
                for ch in '257 "/" is the current folder, slowly'.encode() * 8:
                    self.control.send(bytes([ch]))
                    time.sleep(3)
                return
            if verb == self.scenario.get("stall_reply"):
                # Half a record of the reply, then nothing.
                self.control.send_half("".join(l + "\r\n" for l in self.answer(line, verb)).encode("latin-1"))
                time.sleep(150)
                return
            if verb == "PROT":
                self.prot = line.upper().endswith(" P")
            if verb == "PASV" and "PASV" not in self.scenario.get("replies", {}):
                self.reply([self.open_passive()])
                continue
            if verb in ("LIST", "RETR"):
                self.reply(self.answer(line, verb) if verb in self.scenario.get("replies", {}) else
                           ["150 Here it comes"])
                self.send_data(line, verb)
                continue
            if not self.before_reply(verb):
                continue
            self.reply(self.answer(line, verb))
            if verb == "QUIT":
                # How the client ends: a close notify, or only a closed socket.
                self.control.recv()
                break
        if self.keep_logs:
            with open(self.path("ended.txt"), "w") as f:
                f.write(getattr(self.control, "ended", "eof"))

    def open_passive(self):
        if self.listener:
            self.listener.close()
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(30)
        p = self.listener.getsockname()[1]
        return "227 Entering Passive Mode (127,0,0,1,%d,%d)." % (p // 256, p % 256)

    def send_data(self, line, verb):
        try:
            conn, _ = self.listener.accept()
        except (OSError, AttributeError):
            return
        data = Channel(conn)
        if self.scenario.get("data_garbage"):
            # No TLS on the data connection at all.
            conn.sendall(b"Not a TLS record\r\n")
            conn.close()
            self.reply(["426 Data connection failed"])
            return
        if self.prot:
            which = self.scenario.get("data_cert")
            data.secure(server_context(self.state, which, None, self.keylog) if which else self.context)
            if self.keylog:
                data.take_over(self.keylog)
        text = self.scenario.get("data", {}).get(verb, "").encode("latin-1")
        cut = self.scenario.get("data_cut", len(text))
        end = self.scenario.get("data_end", "close_notify")
        data.send(text[:cut])
        if end != "close_notify":
            self.end_data(data, end, text[cut:] or b"x" * 100)
            conn.close()
            self.reply(self.scenario.get("after", {}).get(verb, ["226 Listing sent"]))
            return
        if self.scenario.get("list_close_notify"):
            # The session ends mid-listing; what follows on the socket is no
            # TLS at all, and the socket itself stays open a while.
            data.close_notify()
            conn.sendall(b"-rw-r--r-- 1 u g 1 Jan 31 12:00 after-the-end.txt\r\n")
            self.reply(self.scenario.get("after", {}).get(verb, ["226 Listing sent"]))
            threading.Timer(5, conn.close).start()
            return
        else:
            if data.tls:
                data.close_notify()
            self.reply(self.scenario.get("after", {}).get(verb, ["226 Listing sent"]))
        conn.close()


    @staticmethod
    def end_data(data, end, rest):
        """How the data connection ends after its first bytes; `rest` is what
        would have followed."""
        if end == "reset":
            data.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif end == "half":
            data.send_half(rest)
        elif end == "bad_tag":
            data.send_bad(rest)
        elif end == "plain":
            data.sock.sendall(b"-rw-r--r-- 1 u g 1 Jan 31 12:00 plain.txt\r\n")
        elif end == "fatal_alert":
            data.send_record(ALERT, b"\x02\x50")  # internal_error
        elif end in ("hello_request", "warning", "fatal_alert_then_data"):
            # The rest follows, and the session ends as it should.
            if end == "hello_request":
                data.send_record(HANDSHAKE, b"\x00\x00\x00\x00")
            else:
                data.send_record(ALERT, b"\x01\x70" if end == "warning" else b"\x02\x50")
            data.send(rest)
            data.close_notify()
            data.sock.settimeout(5)
            try:  # what the client answered, read: a close with unread bytes would be a reset
                data.recv()
            except (OSError, ConnectionError):
                pass
        elif end == "stall":
            time.sleep(70)  # longer than the client's wait
        # "fin": the connection closes without a close notify


def run_scripted(state, name, fixed=None):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    write_port(state, name, server.getsockname()[1])
    end_later()

    def serve(conn):
        try:
            Scripted(state, conn, fixed).run()
        except (OSError, ssl.SSLError, ConnectionError):
            pass
        finally:
            conn.close()

    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


# ---------------------------------------------------------------- start, stop

PYTHON_SERVERS = {"pyftpd": ("pyftpd", "pyftpd-implicit", "pyftpd-open"), "scripted": ("scripted",),
                  "stall": ("stall",), "stall-reply": ("stall-reply",), "trickle": ("trickle",),
                  "stall-data": ("stall-data",)}
VSFTPD_SERVERS = {"vsftpd-reuse": (False, True, False), "vsftpd": (False, False, True),
                  "vsftpd-implicit": (True, False, False)}


def start(state, only=None):
    stop(state)
    make_certs(state)
    shutil.rmtree(os.path.join(state, "pyroot"), ignore_errors=True)
    os.makedirs(os.path.join(state, "pyroot"))
    groups = [g for g in PYTHON_SERVERS if only in (None, g)]
    for what in groups:
        spawn(state, __file__, what)
    expected = [n for g in groups for n in PYTHON_SERVERS[g]]
    if only is None and can_run_vsftpd():
        root, empty = vsftpd_layout(state)
        for name, (implicit, reuse, strict) in VSFTPD_SERVERS.items():
            run_vsftpd(state, name, implicit, reuse, strict, root, empty)
            expected.append(name)
    missing = wait_for_ports(state, expected)
    if not missing:
        return 0
    stop(state)
    sys.stderr.write("FTPS test servers did not start: %s\n" % ", ".join(missing))
    return 1


def stop(state):
    for name in list(PYTHON_SERVERS) + list(VSFTPD_SERVERS):
        pid_file = os.path.join(state, name + ".pid")
        try:
            with open(pid_file) as f:
                os.killpg(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        if os.path.exists(pid_file):
            os.remove(pid_file)
    for names in list(PYTHON_SERVERS.values()) + [(n,) for n in VSFTPD_SERVERS]:
        for n in names:
            port_file = os.path.join(state, n + ".port")
            if os.path.exists(port_file):
                os.remove(port_file)
    return 0


if __name__ == "__main__":
    what, state = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(state, exist_ok=True)
    if what == "start":
        sys.exit(start(state, sys.argv[3] if len(sys.argv) > 3 else None))
    if what == "stop":
        sys.exit(stop(state))
    if what == "certs":
        make_certs(state)
    if what == "pyftpd":
        run_pyftpd(state)
    if what == "scripted":
        run_scripted(state, "scripted")
    if what == "stall":
        run_scripted(state, "stall", {"after_auth": "stall"})
    if what == "stall-reply":
        run_scripted(state, "stall-reply", {"stall_reply": "PWD"})
    if what == "trickle":
        run_scripted(state, "trickle", {"trickle_reply": "PWD"})
    if what == "stall-data":
        run_scripted(state, "stall-data", {"data": {"RETR": "s" * 200000}, "data_cut": 50000, "data_end": "stall",
                                           "after": {"RETR": ["226 Transfer complete"]}})
