"""What the FTP and FTPS peers (ftp/servers.py, ftps/tlspeers.py) share: each
server hands its port to the tests in STATE/<name>.port, ends by itself after
LIFETIME seconds, and runs as a process of its own; vsftpd gets the same
folders and the same anonymous settings in both."""
import os
import pwd
import shutil
import socket
import subprocess
import sys
import threading
import time

LIFETIME = 900  # seconds; a server whose stop never came ends by itself

# vsftpd for the anonymous user with write rights in /pub; each peer script
# adds its own lines (and xferlog_enable=NO last).
VSFTPD_ANONYMOUS = """listen=YES
listen_address=127.0.0.1
listen_port={port}
background=NO
anonymous_enable=YES
local_enable=NO
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_umask=022
anon_root={root}
secure_chroot_dir={empty}
seccomp_sandbox=NO
"""


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# Written whole and then renamed, so a test never reads half a number.
def write_port(state, name, port):
    tmp = os.path.join(state, name + ".tmp")
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, os.path.join(state, name + ".port"))


def end_later():
    threading.Timer(LIFETIME, lambda: os._exit(0)).start()


def has_user(name):
    try:
        pwd.getpwnam(name)
        return True
    except KeyError:
        return False


def can_run_vsftpd():
    return os.geteuid() == 0 and bool(shutil.which("vsftpd")) and has_user("ftp")


# A fresh anonymous root (STATE/vsroot, /pub writable by "ftp") and the empty
# folder vsftpd wants: (root, empty).
def vsftpd_layout(state):
    root = os.path.join(state, "vsroot")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "pub"))
    os.chmod(root, 0o755)  # vsftpd refuses a root the anonymous user may write to
    shutil.chown(os.path.join(root, "pub"), user="ftp")
    empty = os.path.join(state, "vsempty")
    os.makedirs(empty, exist_ok=True)
    os.chmod(empty, 0o755)
    return root, empty


# vsftpd as `name` (STATE/name.conf, .log, .pid, .port) with `template` filled
# in with a free port and `fields`; returns once it answers or after 10 s.
def start_vsftpd(state, name, template, **fields):
    port = free_port()
    conf = os.path.join(state, name + ".conf")
    with open(conf, "w") as f:
        f.write(template.format(port=port, **fields))
    proc = subprocess.Popen(["timeout", str(LIFETIME), shutil.which("vsftpd") or "/usr/sbin/vsftpd", conf],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(state, name + ".log"), "wb"), start_new_session=True)
    with open(os.path.join(state, name + ".pid"), "w") as f:
        f.write(str(proc.pid))
    # The port is vsftpd's once it answers.
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            write_port(state, name, port)
            return
        except OSError:
            time.sleep(0.05)


# `script what STATE` in a session of its own (STATE/what.log, STATE/what.pid).
def spawn(state, script, what):
    proc = subprocess.Popen([sys.executable or "/usr/bin/python3", os.path.abspath(script), what, state],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(state, what + ".log"), "wb"), start_new_session=True)
    with open(os.path.join(state, what + ".pid"), "w") as f:
        f.write(str(proc.pid))


# The names whose port is still not written after `seconds`.
def wait_for_ports(state, names, seconds=20):
    def missing():
        return [n for n in names if not os.path.exists(os.path.join(state, n + ".port"))]
    deadline = time.time() + seconds
    while time.time() < deadline:
        if not missing():
            return []
        time.sleep(0.1)
    return missing()
