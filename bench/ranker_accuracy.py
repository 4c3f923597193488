#!/usr/bin/env python3
"""The ranker's accuracy against its peers, in one run over the same labelled cases.

Makes the cases with make_ranker_cases.py (or reads --cases FILE), then for every case runs
`vuxconv --decode=auto` (and `--pick=2`, `--pick=3` where the first is not the true text), and the
peers that Debian ships: `nkf --guess` and `uchardet` (many files a run) and Python's `chardet`. A peer's charset guess counts as exact when
decoding the bytes with it gives the true text; vuxconv's when its output is the true text, and
an "undecided" on standard error is a miss for top-1. Prints, per set and bucket of encoded
length: top-1, top-3 and undecided for vuxconv, top-1 of each peer, false repairs on the
clean-text cases, and the cost per byte: vuxconv's ranking and chardet's detection in one process
each, over all the bytes; nkf and uchardet (run on 250 files at a time) and vuxconv run once per
case, process starts included, given for scale.

  bench/ranker_accuracy.py BUILD_DIR [--external DIR] [--per-bucket N] [--jobs N]

For tuning: `--set=tuning --ranking-only` ranks our own tuning cases in one process (no peers, no
held-out text read) and, with `--margins=1,2,3`, shows what each undecided margin would give.
"""
import argparse
import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys
import tempfile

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
start = time.process_time()
for line in data:
    if line:
        r = chardet.detect(bytes.fromhex(line.decode()))
        print(r["encoding"] or "")
    else:
        print("-")
print("TIME", time.process_time() - start)
"""


def ranking_only(cases, rank_cases, margins):
    """Top-1, top-3, undecided and false repairs of the ranking alone, per set and bucket; with
    margins, top-1, undecided and wrong (a wrong first candidate not called undecided) as each
    margin would make them."""
    feed = "".join("%d\t%s\t%s\n" % (i, c["data"].hex(), c["text"].encode().hex()) for i, c in enumerate(cases))
    out = subprocess.run([rank_cases], input=feed.encode(), capture_output=True, check=True).stdout.decode()
    margins = [float(m) for m in margins.split(",")] if margins else []
    rows = {}
    for line in out.splitlines():
        i, rank, undecided, _chain, _ns, gap = line.split("\t")
        c = cases[int(i)]
        if c["amb"]:
            continue
        r = rows.setdefault((c["set"], c["bucket"]), dict(n=0, top1=0, top3=0, und=0, clean=0, false=0,
                                                          by_margin=[[0, 0, 0] for _ in margins]))
        r["n"] += 1
        r["top1"] += rank == "1" and undecided == "0"
        r["top3"] += rank in ("1", "2", "3")
        r["und"] += undecided == "1"
        if c["kind"] == "clean":
            r["clean"] += 1
            r["false"] += rank != "1"
        for k, m in enumerate(margins):
            close = gap != "" and float(gap) < m
            r["by_margin"][k][0] += rank == "1" and not close
            r["by_margin"][k][1] += close
            r["by_margin"][k][2] += rank != "1" and not close
    head = ["set", "bytes", "cases", "top-1", "top-3", "undecided", "false repairs"]
    head += ["margin %g: top-1, undecided, wrong" % m for m in margins]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for key in sorted(rows, key=lambda k: (k[0] != "heldout", k[1])):
        r = rows[key]
        cells = [key[0], str(key[1]), str(r["n"]), "%.2f%%" % (100.0 * r["top1"] / r["n"]),
                 "%.2f%%" % (100.0 * r["top3"] / r["n"]), str(r["und"]), "%d of %d" % (r["false"], r["clean"])]
        cells += ["%.2f%%, %d, %d" % (100.0 * t / r["n"], u, w) for t, u, w in r["by_margin"]]
        print("| " + " | ".join(cells) + " |")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--external", default=None)
    ap.add_argument("--cases")
    ap.add_argument("--per-bucket", type=int, default=30)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--set", choices=["tuning", "heldout", "both"], default="both")
    ap.add_argument("--seed", type=int)
    ap.add_argument("--ranking-only", action="store_true",
                    help="rank in one process with rank_cases; no peers, no vuxconv processes")
    ap.add_argument("--margins", help="with --ranking-only: undecided margins to compare, e.g. 1,2,3")
    args = ap.parse_args()
    vuxconv = os.path.join(args.build, "cli", "vuxconv")
    rank_cases = os.path.join(args.build, "bench", "rank_cases")

    if args.cases:
        lines = open(args.cases).read().splitlines()
    else:
        cmd = [sys.executable, os.path.join(HERE, "make_ranker_cases.py"), "--per-bucket", str(args.per_bucket),
               "--set", args.set]
        if args.external:
            cmd += ["--external", args.external]
        if args.seed is not None:
            cmd += ["--seed", str(args.seed)]
        lines = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.splitlines()
    cases = []
    for line in lines:
        s, bucket, chain, kind, amb, bhex, thex = line.split("\t")
        if args.set in (s, "both"):
            cases.append(dict(set=s, bucket=int(bucket), chain=chain, kind=kind, amb=amb == "1",
                              data=bytes.fromhex(bhex), text=bytes.fromhex(thex).decode("utf-8")))
    if args.ranking_only:
        ranking_only(cases, os.path.join(args.build, "bench", "rank_cases"), args.margins)
        return

    tmp = tempfile.mkdtemp(prefix="ranker-cases-")
    for i, c in enumerate(cases):
        c["file"] = os.path.join(tmp, "%05d" % i)
        with open(c["file"], "wb") as f:
            f.write(c["data"])

    def run(cmd):
        p = subprocess.run(cmd, capture_output=True)
        return p.returncode, p.stdout, p.stderr

    times = {}

    def child_cpu():
        r = resource.getrusage(resource.RUSAGE_CHILDREN)
        return r.ru_utime + r.ru_stime

    def run_all(tool, make_cmd):
        start = child_cpu()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
            results = list(ex.map(lambda c: run(make_cmd(c)), cases))
        times[tool] = child_cpu() - start
        return results

    auto = run_all("vuxconv", lambda c: [vuxconv, "--decode=auto", c["file"]])
    # The runner-up and the third are only needed where the first is not the text.
    missed = [i for i, c in enumerate(cases)
              if auto[i][1].decode("utf-8", "replace") != c["text"] or b"undecided" in auto[i][2]]
    picks = {}
    for k in (2, 3):
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
            for i, r in zip(missed, ex.map(lambda i: run([vuxconv, "--pick=%d" % k, cases[i]["file"]]), missed)):
                picks[(i, k)] = r

    def batch_guesses(tool, cmd):
        """Runs a peer on many files at once ("FILE: GUESS" lines back)."""
        guesses = {}
        chunks = [cases[i:i + 250] for i in range(0, len(cases), 250)]
        start = child_cpu()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as ex:
            for out in ex.map(lambda chunk: run(cmd + [c["file"] for c in chunk])[1], chunks):
                for line in out.decode(errors="replace").splitlines():
                    name, _, guess = line.rpartition(": ")
                    guesses[name] = guess.split("(")[0].strip()
        times[tool] = child_cpu() - start
        return [guesses.get(c["file"], "") for c in cases]

    peers = {}
    if shutil.which("nkf"):
        peers["nkf --guess"] = batch_guesses("nkf --guess", ["nkf", "--guess"])
    if shutil.which("uchardet"):
        peers["uchardet"] = batch_guesses("uchardet", ["uchardet"])
    py = find_chardet_python()
    if py:
        out = subprocess.run([py, "-c", CHARDET_SCRIPT], input="\n".join(c["data"].hex() for c in cases).encode(),
                             capture_output=True, check=True).stdout.decode().splitlines()
        times["chardet"] = float(out[-1].split()[1])
        peers["chardet"] = out[:len(cases)]
    # vuxconv's ranking alone, in one process.
    feed = "".join("%d\t%s\t%s\n" % (i, c["data"].hex(), c["text"].encode().hex()) for i, c in enumerate(cases))
    start = child_cpu()
    subprocess.run([rank_cases], input=feed.encode(), capture_output=True, check=True)
    rank_ns = (child_cpu() - start) * 1e9
    shutil.rmtree(tmp)

    total_bytes = sum(len(c["data"]) for c in cases)
    tools = ["vuxconv"] + list(peers)
    # Plain charsets: what the peers can name.
    plain = {"iso-2022-jp", "euc-jp", "cp932", "utf-8"}

    def table(title, keep):
        rows = {}
        amb_count = {}
        for i, c in enumerate(cases):
            if not keep(c):
                continue
            key = (c["set"], c["bucket"])
            if c["amb"]:
                amb_count[key] = amb_count.get(key, 0) + 1
                continue
            r = rows.setdefault(key, dict(n=0, top1=0, top3=0, und=0, clean=0, false=dict.fromkeys(tools, 0),
                                          peer=dict.fromkeys(peers, 0), answered=dict.fromkeys(peers, 0)))
            r["n"] += 1
            ok = [x[0] == 0 and x[1].decode("utf-8", "replace") == c["text"]
                  for x in (auto[i], picks.get((i, 2), (1, b"", b"")), picks.get((i, 3), (1, b"", b"")))]
            undecided = b"undecided" in auto[i][2]
            r["top1"] += ok[0] and not undecided
            r["top3"] += any(ok)
            r["und"] += undecided
            clean = c["kind"] == "clean"
            if clean:
                r["clean"] += 1
                r["false"]["vuxconv"] += not ok[0]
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

        print(title)
        print()
        head = ["set", "bytes", "cases", "ambiguous", "vuxconv top-1", "top-3", "undecided"] + list(peers) + \
               ["false repairs: " + ", ".join(tools)]
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
        for key in sorted(rows, key=lambda k: (k[0] != "heldout", k[1])):
            r = rows[key]
            cells = [key[0], str(key[1]), str(r["n"]), str(amb_count.get(key, 0)), pct(r["top1"], r["n"]),
                     pct(r["top3"], r["n"]), str(r["und"])]
            cells += ["%s (answers %d)" % (pct(r["peer"][p], r["n"]), r["answered"][p]) for p in peers]
            cells += [", ".join(str(r["false"][t]) for t in tools) + " of %d" % r["clean"]]
            print("| " + " | ".join(cells) + " |")
        print()

    table("All cases:", lambda c: True)
    table("Plain charsets only (iso-2022-jp, euc-jp, clean cp932 and utf-8), which the peers can name:",
          lambda c: c["chain"] in plain)
    print("CPU time per input byte, %d cases, %d bytes:" % (len(cases), total_bytes))
    for t in ["vuxconv"] + list(peers):
        if t in times:
            how = "one process" if t == "chardet" else "a process per case" if t == "vuxconv" else "250 files a process"
            print("  %-12s %8.2f us/byte (%s)" % (t, times[t] * 1e6 / total_bytes, how))
    print("  %-12s %8.2f us/byte (ranking alone, one process)" % ("vuxconv", rank_ns / 1e3 / total_bytes))


if __name__ == "__main__":
    main()
