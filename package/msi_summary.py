#!/usr/bin/env python3
"""Makes the summary information of an MSI that wixl built reproducible:
the package code (revision number) and the creation, last-saved and
last-printed times, which wixl takes from a fresh GUID and the clock, are
set to the values given. The stream keeps its size, so the file's layout
does not move. Usage: msi_summary.py MSI PACKAGE_CODE UNIX_TIME"""
import struct
import sys

import olefile

PID_REVNUMBER = 9
FILETIME_PIDS = (11, 12, 13)
VT_LPSTR = 30
VT_FILETIME = 64
STREAM = "\x05SummaryInformation"


def main():
    path, package_code, unix_time = sys.argv[1], sys.argv[2].upper(), int(sys.argv[3])
    code = ("{%s}" % package_code).encode("ascii")
    filetime = (unix_time + 11644473600) * 10000000
    with olefile.OleFileIO(path, write_mode=True) as msi:
        data = bytearray(msi.openstream(STREAM).read())
        section = struct.unpack_from("<I", data, 44)[0]
        count = struct.unpack_from("<I", data, section + 4)[0]
        found = set()
        for index in range(count):
            pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * index)
            at = section + offset
            kind = struct.unpack_from("<I", data, at)[0]
            if pid == PID_REVNUMBER and kind == VT_LPSTR:
                size = struct.unpack_from("<I", data, at + 4)[0]
                if size != len(code) + 1:
                    sys.exit("msi_summary: the package code of %s has %d bytes" % (path, size))
                data[at + 8:at + 8 + size] = code + b"\0"
                found.add(pid)
            elif pid in FILETIME_PIDS and kind == VT_FILETIME:
                struct.pack_into("<Q", data, at + 4, filetime)
                found.add(pid)
        if PID_REVNUMBER not in found:
            sys.exit("msi_summary: %s has no package code" % path)
        msi.write_stream(STREAM, bytes(data))


main()
