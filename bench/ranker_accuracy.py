#!/usr/bin/env python3
"""The ranker's accuracy against its peers, in one run over the same labelled cases.

Makes the cases with make_ranker_cases.py (or reads --cases FILE), then for every case runs
`vuxconv --decode=auto`, `--pick=2` and `--pick=3`, and the peers that Debian ships:
`nkf --guess`, `uchardet` and Python's `chardet`. A peer's charset guess counts as exact when
decoding the bytes with it gives the true text; vuxconv's when its output is the true text, and
an "undecided" on standard error is a miss for top-1. Prints, per set and bucket of encoded
length: top-1, top-3 and undecided for vuxconv, top-1 of each peer, false repairs on the
clean-text cases, and the cost per byte (wall time of all the tool's runs over all the bytes,
process starts included; vuxconv's ranking alone, in one process, beside it).

  bench/ranker_accuracy.py BUILD_DIR [--external DIR] [--per-bucket N] [--jobs N]
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Peers' charset names, as Python codecs; Shift_JIS read as code page 932 (what Windows writes).
CODECS = {
    "shift_jis": "cp932", "sjis": "cp932", "cp932": "cp932", "windows-31j": "cp932", "ms932": "cp932",
    "euc-jp": "euc_jp", "eucjp": "euc_jp", "euc-jp-ms": "euc_jp", "iso-2022-jp": "iso2022_jp_ext",
    "utf-8": "utf-8", "utf-8-sig": "utf-8-sig", "ascii": "ascii", "us-ascii": "ascii",
    "utf-16le": "utf-16-le", "utf-16be": "utf-16-be", "utf-16": "utf-16", "windows-1252": "cp1252",
    "iso-8859-1": "latin-1", "cp949": "cp949", "euc-kr": "euc_kr", "gb2312": "gb2312", "gb18030": "gb18030",
    "big5": "big5", "utf-32": "utf-32", "koi8-r": "koi8_r", "windows-1251": "cp1251",
}


def decode_with(guess, data):
    if not guess:
        return None
    codec = CODECS.get(guess.strip().lower())
    if codec is None:
        try:
            codec = guess.strip().lower()
            "".encode(codec)
        except LookupError:
            return None
    try:
        return data.decode(codec)
    except (UnicodeDecodeError, LookupError):
        return None


def find_chardet_python():
    for py in ("python3", "/usr/bin/python3"):
        if shutil.which(py) and subprocess.run([py, "-c", "import chardet"], capture_output=True).returncode == 0:
            return py
    return None


CHARDET_SCRIPT = r"""
import sys, chardet, time
data = sys.stdin.buffer.read().split(b"\n")
start = time.perf_counter()
for line in data:
    if line:
        r = chardet.detect(bytes.fromhex(line.decode()))
        print(r["encoding"] or "")
    else:
        print("-")
print("TIME", time.perf_counter() - start)
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--external", default=None)
    ap.add_argument("--cases")
    ap.add_argument("--per-bucket", type=int, default=30)
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    vuxconv = os.path.join(args.build, "cli", "vuxconv")
    rank_cases = os.path.join(args.build, "bench", "rank_cases")

    if args.cases:
        lines = open(args.cases).read().splitlines()
    else:
        cmd = [sys.executable, os.path.join(HERE, "make_ranker_cases.py"), "--per-bucket", str(args.per_bucket)]
        if args.external:
            cmd += ["--external", args.external]
        lines = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.splitlines()
    cases = []
    for line in lines:
        s, bucket, chain, kind, amb, bhex, thex = line.split("\t")
        cases.append(dict(set=s, bucket=int(bucket), chain=chain, kind=kind, amb=amb == "1",
                          data=bytes.fromhex(bhex), text=bytes.fromhex(thex).decode("utf-8")))

    tmp = tempfile.mkdtemp(prefix="ranker-cases-")
    for i, c in enumerate(cases):
        c["file"] = os.path.join(tmp, "%05d" % i)
        with open(c["file"], "wb") as f:
            f.write(c["data"])

    def run(cmd):
        p = subprocess.run(cmd, capture_output=True)
        return p.returncode, p.stdout, p.stderr

    times = {}

    def run_all(tool, make_cmd):
        start = time.perf_counter()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
            results = list(ex.map(lambda c: run(make_cmd(c)), cases))
        times[tool] = (time.perf_counter() - start) * args.jobs
        return results

    auto = run_all("vuxconv", lambda c: [vuxconv, "--decode=auto", c["file"]])
    pick2 = run_all("pick2", lambda c: [vuxconv, "--pick=2", c["file"]])
    pick3 = run_all("pick3", lambda c: [vuxconv, "--pick=3", c["file"]])
    peers = {}
    if shutil.which("nkf"):
        peers["nkf --guess"] = [r[1].decode(errors="replace").split("(")[0].strip()
                                for r in run_all("nkf --guess", lambda c: ["nkf", "--guess", c["file"]])]
    if shutil.which("uchardet"):
        peers["uchardet"] = [r[1].decode(errors="replace").strip()
                             for r in run_all("uchardet", lambda c: ["uchardet", c["file"]])]
    py = find_chardet_python()
    if py:
        start = time.perf_counter()
        out = subprocess.run([py, "-c", CHARDET_SCRIPT], input="\n".join(c["data"].hex() for c in cases).encode(),
                             capture_output=True, check=True).stdout.decode().splitlines()
        times["chardet"] = float(out[-1].split()[1])
        del start
        peers["chardet"] = out[:len(cases)]
    # vuxconv's ranking alone, in one process.
    feed = "".join("%d\t%s\t%s\n" % (i, c["data"].hex(), c["text"].encode().hex()) for i, c in enumerate(cases))
    ranked = subprocess.run([rank_cases], input=feed.encode(), capture_output=True, check=True).stdout.decode()
    rank_ns = sum(int(l.split("\t")[4]) for l in ranked.splitlines())
    shutil.rmtree(tmp)

    total_bytes = sum(len(c["data"]) for c in cases)
    tools = ["vuxconv"] + list(peers)
    rows = {}
    amb_count = {}
    for i, c in enumerate(cases):
        key = (c["set"], c["bucket"])
        if c["amb"]:
            amb_count[key] = amb_count.get(key, 0) + 1
            continue
        r = rows.setdefault(key, dict(n=0, top1=0, top3=0, und=0, clean=0, false=dict.fromkeys(tools, 0),
                                      peer=dict.fromkeys(peers, 0), answered=dict.fromkeys(peers, 0)))
        r["n"] += 1
        ok = [x[0] == 0 and x[1].decode("utf-8", "replace") == c["text"] for x in (auto[i], pick2[i], pick3[i])]
        undecided = b"undecided" in auto[i][2]
        if ok[0] and not undecided:
            r["top1"] += 1
        if any(ok):
            r["top3"] += 1
        if undecided:
            r["und"] += 1
        clean = c["kind"] == "clean"
        if clean:
            r["clean"] += 1
            if not ok[0]:
                r["false"]["vuxconv"] += 1
        for p in peers:
            guess = peers[p][i]
            if guess and guess.lower() not in ("unknown", "binary", "-", "none"):
                r["answered"][p] += 1
            good = decode_with(guess, c["data"]) == c["text"]
            r["peer"][p] += good
            if clean and not good:
                r["false"][p] += 1

    def pct(a, n):
        return "%.1f%%" % (100.0 * a / n) if n else "-"

    head = ["set", "bucket", "cases", "ambiguous", "vuxconv top-1", "top-3", "undecided"] + \
           ["%s" % p for p in peers] + ["false repairs (clean cases): " + ", ".join(tools)]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for key in sorted(rows, key=lambda k: (k[0] != "heldout", k[1])):
        r = rows[key]
        cells = [key[0], str(key[1]), str(r["n"]), str(amb_count.get(key, 0)), pct(r["top1"], r["n"]),
                 pct(r["top3"], r["n"]), str(r["und"])]
        cells += ["%s (answers %d)" % (pct(r["peer"][p], r["n"]), r["answered"][p]) for p in peers]
        cells += ["%d of %d: " % (0, r["clean"]) + ", ".join(str(r["false"][t]) for t in tools)]
        cells[-1] = ", ".join(str(r["false"][t]) for t in tools) + " of %d" % r["clean"]
        print("| " + " | ".join(cells) + " |")
    print()
    print("cost per input byte, %d cases, %d bytes (process starts included):" % (len(cases), total_bytes))
    for t in ["vuxconv"] + list(peers):
        if t in times:
            print("  %-12s %8.1f us/byte" % (t, times[t] * 1e6 / total_bytes))
    print("  %-12s %8.1f us/byte (ranking alone, one process)" % ("vuxconv", rank_ns / 1e3 / total_bytes))


if __name__ == "__main__":
    main()
