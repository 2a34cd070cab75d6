#!/usr/bin/python3
"""FTP peers for the FTP tests, on 127.0.0.1 and free ports.

  servers.py start STATE   starts a real server (pyftpdlib) and a scripted one,
                           writes their ports to STATE/real.port, STATE/scripted.port;
                           as root, also vsftpd (STATE/vsftpd.port)
  servers.py start-scripted STATE   starts only a scripted server (for the cases
                           that hold a connection for a whole wait, each with a
                           state folder of its own)
  servers.py stop STATE    stops what was started there
  servers.py real STATE    (internal) runs the real server in the foreground
  servers.py scripted STATE (internal) runs the scripted server

Real server: user "zuser" / "zpass" with full rights on STATE/root, anonymous
read-only on the same folder.

vsftpd: plain FTP, utf8_filesystem=YES (so it lists UTF8 in FEAT), anonymous
with write rights in /pub (STATE/vsroot/pub). It needs root and the "ftp"
user; without them it is not started (and its tests say so).

Scripted server: before each connection the test writes STATE/scenario.json:
  {"greeting": [lines], "replies": {"CWD pub": [lines], "CWD": [lines], ...},
   "data": {"LIST": "text", "RETR": "text"}, "after": {"RETR": [lines]}}
Its texts are sent in latin-1, or in UTF-8 with "utf8": true (a lone
surrogate (JSON "\\udcXX") is the byte XX either way, for bytes that are no UTF-8);
commands are matched the same way.
A command's replies are looked up by the whole line, then by its verb, then in
DEFAULTS (USER asks for a password, PASS logs in, ...); other commands get
"500 Unknown command". PASV opens a data listener and answers 227
unless the scenario answers PASV itself. For LIST, RETR and STOR the replies are
sent, then the data goes over the data connection (STOR's is saved as
STATE/stored.bin), then the "after" lines. Every command line received is
appended to STATE/commands.txt. Both servers end on their own after 15 minutes.

Hostile peers, also in the scenario:
  "greeting_forever": line        after the greeting, this line again and again
  "forever": {"PWD": line, ...}   after a command's replies, this line again and
                                  again (looked up as "replies" are)
  "interval": seconds             between those lines (default 0.01)
  "stream": {"LIST": text}        the data connection repeats the text endlessly
  "hangup": ["RETR", ...]         after the data of the verb, both connections
                                  are closed and no completion reply is sent
An endless sending stops when the client hangs up, or after FOREVER seconds.
"""
import json
import os
import shutil
import signal
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peerkit import VSFTPD_ANONYMOUS, can_run_vsftpd, end_later, spawn, start_vsftpd, vsftpd_layout, \
    wait_for_ports, write_port

FOREVER = 150  # seconds; the longest a hostile peer keeps sending
DEFAULTS = {"USER": ["331 Password required"], "PASS": ["230 Logged in"], "TYPE": ["200 Type set"],
            "CWD": ["250 Okay"], "QUIT": ["221 Bye"]}


def run_real(state):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    logging.basicConfig(level=logging.ERROR)
    root = os.path.join(state, "root")
    os.makedirs(root, exist_ok=True)
    auth = DummyAuthorizer()
    auth.add_user("zuser", "zpass", root, perm="elradfmwMT")
    auth.add_anonymous(root)

    class Handler(FTPHandler):
        authorizer = auth
        banner = "Zorlit test server ready."
        masquerade_address = None

    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    write_port(state, "real", server.socket.getsockname()[1])
    end_later()
    server.serve_forever(handle_exit=False)


class Session:
    def __init__(self, state, conn):
        self.state = state
        self.conn = conn
        self.file = conn.makefile("rb")
        self.listener = None
        try:
            with open(os.path.join(state, "scenario.json"), encoding="utf-8", errors="surrogateescape") as f:
                self.scenario = json.load(f)
        except (OSError, ValueError):
            self.scenario = {}
        self.encoding = "utf-8" if self.scenario.get("utf8") else "latin-1"

    def encode(self, text):
        return text.encode(self.encoding, "surrogateescape")

    def send(self, lines):
        for line in lines:
            self.conn.sendall(self.encode(line) + b"\r\n")

    def forever(self, line):
        """Sends the line again and again; returns when the client has gone."""
        data = self.encode(line) + b"\r\n"
        pause = self.scenario.get("interval", 0.01)
        end = time.time() + FOREVER
        try:
            while time.time() < end:
                self.conn.sendall(data)
                time.sleep(pause)
        except OSError:
            pass

    def log(self, line):
        with open(os.path.join(self.state, "commands.txt"), "ab") as f:
            f.write(line + b"\n")

    def replies(self, table, line, verb):
        t = self.scenario.get(table, {})
        if line in t:
            return t[line]
        if verb in t:
            return t[verb]
        return DEFAULTS.get(verb) if table == "replies" else None

    def open_passive(self):
        if self.listener:
            self.listener.close()
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(30)
        p = self.listener.getsockname()[1]
        return "227 Entering Passive Mode (127,0,0,1,%d,%d)." % (p // 256, p % 256)

    def data_connection(self):
        if not self.listener:
            return None
        try:
            conn, _ = self.listener.accept()
        except OSError:
            return None
        self.listener.close()
        self.listener = None
        return conn

    def exchange_data(self, data, line, verb):
        """The data of LIST, RETR or STOR; a client that closes early ends it."""
        try:
            if verb == "STOR":
                got = b""
                while True:
                    chunk = data.recv(65536)
                    if not chunk:
                        break
                    got += chunk
                with open(os.path.join(self.state, "stored.bin"), "wb") as f:
                    f.write(got)
                return
            stream = self.replies("stream", line, verb)
            if stream:
                block = self.encode(stream) * (65536 // len(stream) + 1)
                end = time.time() + FOREVER
                while time.time() < end:
                    data.sendall(block)
                return
            text = self.replies("data", line, verb) or ""
            data.sendall(self.encode(text))
        except OSError:
            pass

    def run(self):
        self.send(self.scenario.get("greeting", ["220 Scripted server ready"]))
        if "greeting_forever" in self.scenario:
            self.forever(self.scenario["greeting_forever"])
            return
        while True:
            raw = self.file.readline()
            if not raw:
                return
            self.log(raw.rstrip(b"\r\n"))
            line = raw.rstrip(b"\r\n").decode(self.encoding, "surrogateescape")
            verb = line.split(" ", 1)[0].upper()
            answer = self.replies("replies", line, verb)
            if verb == "PASV" and answer is None:
                self.send([self.open_passive()])
                continue
            if verb in ("LIST", "RETR", "STOR"):
                answer = answer if answer is not None else ["150 Here it comes"]
                self.send(answer)
                if answer and answer[-1][:1] in ("4", "5"):
                    continue  # refused: no data, no completion reply
                data = self.data_connection()
                if data:
                    self.exchange_data(data, line, verb)
                    data.close()
                if verb in self.scenario.get("hangup", []):
                    return  # as a server that died: no completion reply
                after = self.replies("after", line, verb)
                self.send(after if after is not None else ["226 Transfer complete"])
                continue
            if answer is None:
                answer = ["500 Unknown command"]
            self.send(answer)
            endless = self.replies("forever", line, verb)
            if endless:
                self.forever(endless)
                return
            if verb == "QUIT" or self.scenario.get("close_after") == line:
                return


def run_scripted(state):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    write_port(state, "scripted", server.getsockname()[1])
    end_later()

    def serve(conn):
        try:
            Session(state, conn).run()
        except OSError:
            pass
        finally:
            conn.close()

    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


VSFTPD = VSFTPD_ANONYMOUS + """utf8_filesystem=YES
xferlog_enable=NO
"""


def run_vsftpd(state):
    if os.path.exists(os.path.join(state, "vsftpd.port")):
        os.remove(os.path.join(state, "vsftpd.port"))
    root, empty = vsftpd_layout(state)
    start_vsftpd(state, "vsftpd", VSFTPD, root=root, empty=empty)


def start(state, names=("real", "scripted")):
    # Each run starts from an empty server folder.
    shutil.rmtree(os.path.join(state, "root"), ignore_errors=True)
    os.makedirs(os.path.join(state, "root"), exist_ok=True)
    for name in names:
        port_file = os.path.join(state, name + ".port")
        if os.path.exists(port_file):
            os.remove(port_file)
        spawn(state, __file__, name)
    if "real" in names and can_run_vsftpd():
        run_vsftpd(state)  # waits for its port; one that never came leaves its tests to say so
    if not wait_for_ports(state, names):
        return 0
    stop(state)
    sys.stderr.write("FTP test servers did not start\n")
    return 1


def stop(state):
    for name in ("real", "scripted", "vsftpd"):
        pid_file = os.path.join(state, name + ".pid")
        try:
            with open(pid_file) as f:
                pid = int(f.read())
            if name == "vsftpd":
                os.killpg(pid, signal.SIGTERM)  # timeout and vsftpd's own processes
            else:
                os.kill(pid, signal.SIGTERM)
        except (OSError, ValueError):
            pass
        for leftover in (pid_file, os.path.join(state, name + ".port")):
            if os.path.exists(leftover):
                os.remove(leftover)
    return 0


if __name__ == "__main__":
    what, state = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(state, exist_ok=True)
    if what == "start":
        sys.exit(start(state))
    if what == "start-scripted":
        sys.exit(start(state, ("scripted",)))
    if what == "stop":
        sys.exit(stop(state))
    if what == "real":
        run_real(state)
    if what == "scripted":
        run_scripted(state)
