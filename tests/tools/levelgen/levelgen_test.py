#!/usr/bin/env python3
"""levelgen_test <levelgen.py> <data folder> <work folder>: runs the level
generator twice, each time into a fresh folder, and compares every file it
writes byte for byte with the other run and with the data folder."""

import shutil
import subprocess
import sys
from pathlib import Path


def level_files(folder):
    return sorted(p.relative_to(folder) for p in folder.glob("Titleset*/Level*.*"))


def main(argv):
    generator, data, work = Path(argv[1]), Path(argv[2]), Path(argv[3])
    runs = [work / "first", work / "second"]
    for run in runs:
        shutil.rmtree(run, ignore_errors=True)
        run.mkdir(parents=True)
        subprocess.run([sys.executable, str(generator), str(run)], check=True)
    files = level_files(runs[0])
    failures = []
    if len(files) != 120:
        failures.append(f"{len(files)} level files written, not 120")
    if level_files(runs[1]) != files or level_files(data) != files:
        failures.append("the runs and the data folder hold different files")
    for name in files:
        written = (runs[0] / name).read_bytes()
        if not written.startswith(b"\xff\xfe") or b"\n\x00" in written.replace(b"\r\x00\n\x00", b""):
            failures.append(f"{name}: not UTF-16LE with a byte-order mark and CR LF line ends")
        if (runs[1] / name).read_bytes() != written:
            failures.append(f"{name}: differs between two runs")
        if (data / name).exists() and (data / name).read_bytes() != written:
            failures.append(f"{name}: differs from the data folder; run scripts/levels")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
