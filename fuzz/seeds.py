#!/usr/bin/env python3
"""Writes the seed corpora fuzz/corpus/<target>/ from the rows of the tests' tables.

Each target reads its numbers off the end of an input and its texts off the
front, separated by 0xFF (fuzz/support/input.hpp); `encode` writes that form.
Files are named by the SHA-1 of their bytes, as libFuzzer names what it keeps,
and nothing already in a folder is removed (inputs a fuzzer found stay).
Run: /usr/bin/python3 fuzz/seeds.py
"""
import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\xff"


def b(x):
    return x if isinstance(x, bytes) else x.encode("latin-1")


def encode(texts, numbers=()):
    """texts from the front; numbers as (format, value), the first read last in the file."""
    out = SEP.join(b(t) for t in texts)
    for fmt, value in reversed(list(numbers)):
        out += struct.pack(">" + fmt, value)
    return out


def i32(v):
    return ("i", v)


def u32(v):
    return ("I", v & 0xFFFFFFFF)


def u8(v):
    return ("B", v & 0xFF)


def write(target, inputs):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for data in inputs:
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def numtext():
    texts = ["", "abc", "  \t\n 12", "-3.5", "+7", ".25", "1.5.6", "12abc", "1E3", "1e-2", "2D2", "2d+1",
             "3E", "- 5", "1E999", "1.", "-.5", "1.E2", "+.5e+1", "4.9E-324", "0.1", "123456789012345678",
             "1.79769313486232E+308", "1.79769313486233E+308", "&HFF", "&hff", "&HFFFF", "&H0FFFF", "&HFFFF&",
             "&HFFFFFFFF", "&HFFFFFFFF&&", "&B101", "&O17", "&Q17", "&17", "&18", "&H", "&HG",
             "FF", "8000", " 1A ", "1G", "G1", "   ", "12345", "FFFFFFFF&", "FFFF%", "FFFF?",
             "FFFFFFFFFFFFFFFF?", "7FFFFFFFFFFFFFFF?", "10000000000000000", "123456789"]
    doubles = [0.0, -0.0, 1.0, -42.0, 0.1, -0.5, 1e15, 999999999999999.0, 1e-5, 1.25e-13, 1.25e-14, 1e-16,
               123456789012345678.0, 9.999999999999999, 999999999999999.9, 1.0 / 3.0, -1234.5678, 1e300,
               -2.5e-300, 1.7976931348623157e308, 5e-324, 4503599627370497.0]
    return [b(t) for t in texts] + [struct.pack("<d", d) for d in doubles]


def strings():
    rows = [("a;b;;c", ";", 3), ("aaa", "aa", 5), ("a--b--", "--", 2), ("abc", "abcd", 3), ("", ";", 3),
            ("a\0b\0", "\0", 9), ('x,"a,b",y', "", 2), ('x,  "a,b" ,y', "", 0), ('x,a"b,c",d', "", 0),
            ('"a,b', "", 0), (",,", "", 9), ("abc", "", 1)]
    paths = ["C:\\dir\\file.txt", "  C:\\dir\\file.txt  ", "\\file.txt", "C:\\dir\\", "archive.tar.gz",
             ".profile", "C:\\a.d\\file", "C:/a/b.c", "\tx\\y\t", "   "]
    edits = [(3, 2, 3, 1), (1, 5, 10, 0), (0, 0, 2, 2), (-1, 7, 1, -1), (99, 2, 0, 2147483647),
             (-2147483648, 2, -3, 5), (2147483647, 3, 2147483647, 1)]
    out = []
    for (text, delim, count), path, (pos, start, n, idx) in zip(rows, paths + paths, edits * 2):
        out.append(encode([text, delim, path], [i32(count), i32(pos), i32(start), i32(n), i32(idx)]))
    return out


def mask():
    rows = [("README", "*.TXT"), ("A.B.TXT", "*.txt"), ("AXB.TXT", "A*B.TXT"), ("X", "*Z"), ("ABC", "A*"),
            ("AB", "A?"), ("A.TXT", "?.TXT"), ("README", "*.*"), ("readme", "README"), ("README ", "README"),
            ("\x84rger.txt", "\x8e*.TXT"), ("\x87", "\x80"), ("\xe4", "\xc4"), ("", "*"), ("", "?")]
    names = ["C:\\Logs\\run.txt", "C:\\Logs\\run.007", "data", "  C:\\x\\log.999 ", "C:\\a.d\\file",
             "C:\\x\\v.2.5", "C:\\x\\n.-3", "C:\\x\\big.1E300", "C:\\x\\big.4503599627370496"]
    out = []
    for k, (name, m) in enumerate(rows):
        out.append(encode([m, name, names[k % len(names)]], [u8(k)]))
    for k, name in enumerate(names):
        out.append(encode(["*.*", name, "Sub\\x"], [u8(k)]))
    return out


def blocks():
    rows = [("abcabcabca", "abc", 100), ("abcabcabca", "abc", 4), ("abcabcabca", "abc", 3), ("abcabcabca", "abc", 2),
            ("xabc", "abc", 100), ("abcdefabc", "abc", 6), ("aaaa", "aa", 100), ("aaaaaa", "aa", 100),
            ("aaaaaaaabb", "aa", 6), ("aaaaaaaa", "aa", 4), ("xyz", "abc", 100), ("a,b,c", "", 100),
            ("abc", "", 100), ('ab,"x,y"', "", 100), ("abc", "", 0), ("abc", "abc", -5)]
    out = [encode([search, ";", data], [i32(size)]) for data, search, size in rows]
    out.append(encode(["b", ", ", "abcabc"], [i32(100)]))
    out.append(encode(["hit", "|", "q" * 3000 + "hit"], [i32(1000)]))
    return out


def lines():
    files = ["", "a\r\nb\r\nc\r\n", "a\rb\rc", "a\nb\nc\n", "a\r\n\nb", "a\r\r\n", "\r\n", "\r\n\r\n",
             "a\r\nb\x1a\r\nc\r\n", "a\r\n\x1a", "\x1aabc", "ab\r\x1a\n", "a\0b\r\n", "x\n\r\ny",
             "alpha\r\nbeta\x1agamma\r\ndelta\r\n"]
    matches = [("beta", 0, "Beta"), ("beta", 1, "Beta"), ("beta", 255, "gamma BETA"), ("\x84q", 0, "\x8eQ"),
               ("\x8e", 255, "x\x84"), ("\xe4", 0, "\xc4"), ("", 255, "x"), ("", 0, ""), ("a\nb", 1, "a\nb")]
    out = [encode([f], [u32(0x9E3779B9 * (k + 1)), u8(k), u8(k % 3)]) for k, f in enumerate(files)]
    out += [encode([text, line], [u32(k + 1), u8(1), u8(mode)]) for k, (text, mode, line) in enumerate(matches)]
    return out


def serial():
    # 9600 7E2, binary, parity checking, CTS flow, DTR enabled, RTS handshake, XON/XOFF in, abort on error.
    flags = 1 | 2 | 4 | (1 << 4) | (2 << 12) | (1 << 9) | (1 << 14) | (1 << 7)
    dcb = struct.pack("<IIIHHHBBBbbbbbH", 28, 9600, flags, 0, 2048, 512, 7, 2, 2, 17, 19, -2, 26, 0, 0)

    def ops(*pairs):
        return b"".join(struct.pack("<bi", item, value) for item, value in pairs)

    writes = [ops((0, 115200), (4, 0), (5, 256), (6, -1)), ops((7, 1), (8, 5), (7, 0), (8, 0)),
              ops((9, 1), (10, 0), (11, 0x13F), (12, 1), (13, 0x103)), ops((16, 7), (16, 0), (19, 0), (22, 0), (23, 1)),
              ops((2, 8), (2, 5), (2, 7), (2, 9), (2, 4), (2, -8)), ops((1, 5), (3, 5), (17, 8192), (20, 512), (18, 5)),
              ops((24, 5), (-1, 5), (0, 0), (21, 5), (14, 0x40), (15, 0x80))]
    ports = ["COM1", "  com12  ", "Lpt2", "COM255", "\\\\.\\COM12", "COM", "COM1:", "COMX", "CON", "\tCOM3",
             "", "   ", "AUX1"]
    out = []
    for k, port in enumerate(ports):
        out.append(b(port) + SEP + dcb + writes[k % len(writes)])
    out.append(b"COM2" + SEP + b"\xff" * 28 + writes[0])
    return out


def sysinfo():
    def regs(*values):
        return struct.pack("<4I", *values)

    def readings(vendor_pick, eax1, edx1, d, brand=b"", eax3=(0, 0)):
        brand = brand.ljust(48, b"\0")
        brand_regs = b"".join(brand[i:i + 16] for i in range(0, 48, 16))
        return (regs(vendor_pick, 0, 0, 0) + regs(eax1, 0x01020304, 0, edx1) + regs(0, 0, 0, d) +
                regs(0, 0, eax3[0], eax3[1]) + brand_regs)

    # vendor_pick: eax of leaf 0 below 144 picks a vendor of the table by eax % 9
    # (0 Intel, 1 AMD, 2 AMD ISBETTER, 3 Centaur, 4 Cyrix, 5 Transmeta, 6 NexGen, 7 Rise, 8 UMC).
    cpus = [readings(0, 0x00000683, 0x0387FBFF, 0x41), readings(0, 0x00000653, 0x0183F9FF, 0x99),
            readings(0, 0x00000F29, 0xBFEBFBFF, 0, b"  Intel(R) Pentium(R) 4 CPU"),
            readings(1, 0x00000F48, 0x078BFBFF, 0), readings(1, 0x00000621, 0x0183F9FF, 0, b"AMD Athlon(tm)"),
            readings(0, 0x00001512, 0x000001BF, 0), readings(3, 0x00000680, 0, 0), readings(4, 0x00000650, 0, 0),
            readings(8, 0x00000400, 0, 0), readings(500, 0x00000633, 0x00040000, 0, eax3=(0x12345678, 0x9ABCDEF0))]
    values = [b"abc\0", b"abc  \0", b"  abc\0", b"\0", b"\x01\x02\x03\x04", b"a\0b\0", b"x"]
    sizes = [4, 6, 6, 1, 4, 4, 0]
    out = []
    for k, cpu in enumerate(cpus):
        out.append(encode([values[k % len(values)], cpu], [u32(sizes[k % len(sizes)]), i32(100 * k)]))
    out.append(encode(["x" * 2048, cpus[0]], [u32(2148), i32(-1)]))
    return out


def grid():
    def row(cols, widths, lines, measured, number=0.0, date=(2003, 1, 5, 14, 7, 9), dao=7, defwidth=0):
        return encode([widths, lines, struct.pack("<d", number)],
                      [i32(cols), i32(defwidth), i32(measured), i32(dao)] + [i32(p) for p in date])

    return [row(3, "", "", 150, 12.5), row(3, "40;60;50", "40;100;150", 999, -3.0),
            row(3, "40", "", 999, 0.5, (1899, 12, 30, 0, 0, 0), 8), row(1, "10;20", "", 150, 1.0 / 3, dao=1, defwidth=123),
            row(0, "", "", 150, 1e300, dao=10, defwidth=50), row(-3, "", "", 150, dao=0),
            row(2, "-5;7", "0;-2147483648", 20, 1.7976931348623157e308),
            row(3, "2147483647;2147483647;5", "", 0, -2.5e-300), row(3, "", "", 2, 123456789012345678.0),
            row(5, " 7 ;8", "12.5;13.5", 100, 9.999999999999999), row(4, "40;;50;abc", "", 160, 0.0)]


def ftpparse():
    texts = ["230 Login successful.", "230-Welcome", "5", "55x No", "550 No such directory", "550-Not yet",
             "421 Too many users   ", "399 x", "600 x", '257   "', "10036 x",
             "227 Entering Passive Mode (192,168,0,10,19,137).", "227 Entering Passive Mode (127,0,0,1,200,1)",
             "227 =127,0,0,1,4,1", "227 (1,2,3,4,5)", "227 (1,2,3,4,257,258)", "227 (1,2,3,4,-1,x)",
             "227 (1,2,3,4,1e300,99999999999999999999)", "227 (", "227 )7,7,7,7,1,2(",
             "227 ( 1, 2, 3, 4, 10, 20 )", '257 "/pub" is the current directory.', '257 "/"', "257 /pub",
             '257 ""', '257 "/a "" b" is current', "213 5000", "213 5000000000", "213", "213 -4", "213 1e99",
             "500 Unknown command", "150 Opening BINARY mode data connection for a.bin (1234 bytes)",
             "150 Opening (a.txt) (99 bytes)", "150 ( 77 bytes)", "150 (", "150 (-3 bytes)",
             "-rw-r--r--   1 ftp ftp   1024 Jan 31 12:00 my   file.txt",
             "drwxr-xr-x   2 owner    group        4096 Jan 31 12:00 Some Folder", "total 12",
             "lrwxrwxrwx 1 u g 7 Jan 31 12:00 link -> target", "  -rw-r--r-- 1 u g 7 Jan 31 12:00 lead",
             "a b c d e f g h", "a b c d e f g h i", "drwxr-xr-x 2 u g 4096 Jan 31 12:00 ..",
             "/pub/sub/file.txt", "ftp.example.com:2121", "host:0", "host:65536", "a\r\nb"]
    return [b(t) for t in texts]


def netcore():
    # (chunks, stream): a chunk of n bytes is the script byte n - 1; "T" a time-out, "F" a failure, "C" the close.
    def script(*steps):
        return bytes({"T": 0xF0, "F": 0xF1, "C": 0xF2}[x] if isinstance(x, str) else x - 1 for x in steps)

    rows = [(script(9), "abc\r\ndef\n"), (script(4), "a\rb\n"), (script(7), "one\ntwo"),
            (script(2, 2, 2), "abc\r\nx"), (script(3), "\n\r\n"), (script(3, "C"), "par"), (script("C"), ""),
            (script(3, "T"), "par"), (script("T"), ""), (script(3, "F"), "par"),
            (script(200, 200, "T", 56, "C"), "x" * 400 + "\r\n" + "y" * 50),
            (b"", "230-Welcome\r\n230 Login successful.\r\n")]
    return [encode([sc, stream], [u32(0x2545F491 * (k + 1))]) for k, (sc, stream) in enumerate(rows)]


def version():
    rows = [("1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 09:00:00"), ("1.10.0 01.01.2000 00:00:00", "1.9.0 01.01.2003 00:00:00"),
            ("2.0.0 31.12.2002 00:00:00", "2.0.0 01.01.2003 00:00:00"), ("1.2.10000 01.01.2003 00:00:00", "1.2.9999 01.01.2003 00:00:00"),
            ("1.2.3", "1.2.3"), ("", ""), ("  5.0.2195 24.12.2026 21:50:00  ", "5.0"), ("-1.2.3", "1e300.2.3"),
            ("1.2.3.4 x", "1.2 3")]
    return [encode([a, b]) for a, b in rows]


def crc():
    texts = [b"123456789", b"abc", b"", bytes(range(256)), b"\xff" * 300, b"x" * 4095]
    return [encode([t], [("H", 0x1234 * k & 0xFFFF), u32(k + 7)]) for k, t in enumerate(texts)]


TARGETS = {"numtext": numtext, "strings": strings, "mask": mask, "blocks": blocks, "lines": lines,
           "serial": serial, "sysinfo": sysinfo, "grid": grid, "ftpparse": ftpparse, "netcore": netcore,
           "version": version, "crc": crc}

if __name__ == "__main__":
    for name, make in TARGETS.items():
        write(name, make())
