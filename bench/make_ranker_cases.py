#!/usr/bin/env python3
"""Makes the labelled cases of the ranker benchmark, deterministically.

Two sets: "tuning" from our own texts in decode/model/tuning (which the model is not made from;
the ranker's margins are set on them) and "heldout" from others' texts read at generation time
from the external data folder (never copied into the repository): CPython's codec test texts,
libiconv's snippets, encoding.js's texts and the Japanese text parts of the real mails. Snippets
are cut at character boundaries and encoded through each chain (a snippet for a mangled chain
holds at least one character beyond ASCII); a snippet goes into the bucket of the largest size its
encoded form fits (8, 16, 32, 64, 256, 4096 bytes), taking the longest snippet that fits and is
more than half of it. Clean-text cases (the text as UTF-8, or as code page 932) are scored for
false repairs. A case whose bytes some other reading gives as another text of its set's sources
(ﾃｩ as code page 932, é as UTF-8) is marked ambiguous and not scored.

Writes TSV lines: set, bucket, chain, kind (clean or mangled), ambiguous (0/1), bytes in hex,
expected UTF-8 text in hex.
  python3 bench/make_ranker_cases.py [--external DIR] [--per-bucket N] [--set=tuning] > cases.tsv
"""
import argparse
import base64
import email
import email.policy
import os
import random
import sys
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUCKETS = [8, 16, 32, 64, 256, 4096]

# Characters whose Unicode form differs between the JIS and the Microsoft tables: JIS and EUC
# cases leave them out, so that every reader agrees on the expected text.
SPLIT_MAPPINGS = set("\u301c\uff5e\u2016\u2225\u2212\uff0d\u00a2\uffe0\u00a3\uffe1\u00ac\uffe2\u2014\u2015\u00a5")

# windows-1252 as Windows reads it: the five undefined bytes become C1 controls.
CP1252_HIGH = "€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8dŽ\x8f\x90‘’“”•–—˜™š›œ\x9džŸ"


def read_1252(b):
    return "".join(CP1252_HIGH[c - 0x80] if 0x80 <= c < 0xA0 else chr(c) for c in b)


def write_1252(s):
    out = bytearray()
    for ch in s:
        if ch in CP1252_HIGH:
            out.append(0x80 + CP1252_HIGH.index(ch))
        elif ord(ch) < 0x100:
            out.append(ord(ch))
        else:
            raise UnicodeError(ch)
    return bytes(out)


def qp_encode(b):
    """Quoted-printable as mail programs write it: CR LF lines, soft breaks at 76 columns."""
    out = []
    for line in b.split(b"\r\n"):
        enc = []
        for i, c in enumerate(line):
            trailing_space = c in (0x20, 0x09) and i == len(line) - 1
            if c == 0x3D or c >= 0x7F or (c < 0x20 and c != 0x09) or trailing_space:
                enc.append("=%02X" % c)
            else:
                enc.append(chr(c))
        text, col = [], 0
        for piece in enc:
            if col + len(piece) > 75:
                text.append("=\r\n")
                col = 0
            text.append(piece)
            col += len(piece)
        out.append("".join(text))
    return "\r\n".join(out).encode("ascii")


def b64_encode(b):
    s = base64.encodebytes(b).decode("ascii").rstrip("\n")
    return s.replace("\n", "\r\n").encode("ascii")


def url_encode(b):
    return urllib.parse.quote(b, safe="").encode("ascii")


def jis(s):
    if any(c in SPLIT_MAPPINGS for c in s):
        raise UnicodeError("split mapping")
    b = s.encode("iso2022_jp_ext")
    if b.decode("iso2022_jp_ext") != s:
        raise UnicodeError("round trip")
    return b


def euc(s):
    if any(c in SPLIT_MAPPINGS for c in s):
        raise UnicodeError("split mapping")
    return s.encode("euc_jp")


def strict(enc):
    def f(s):
        b = s.encode(enc)
        if b.decode(enc) != s:
            raise UnicodeError("round trip")
        return b
    return f


CHARSETS = {"iso-2022-jp": jis, "cp932": strict("cp932"), "euc-jp": euc, "utf-8": strict("utf-8"),
            "utf-16le": lambda s: s.encode("utf-16-le"), "utf-16be": lambda s: s.encode("utf-16-be")}
TRANSFERS = {"qp": qp_encode, "base64": b64_encode, "url": url_encode}


def reversal(original, read_as):
    """Text written in `original`, its bytes read as `read_as` (exactly, or not at all)."""
    def f(s):
        b = CHARSETS[original](s)
        if read_as in ("windows-1252",):
            return read_1252(b)
        if read_as == "iso-8859-1":
            return b.decode("latin-1")
        if read_as == "cp932":
            m = b.decode("cp932")
            if m.encode("cp932") != b:
                raise UnicodeError("round trip")
            return m
        if read_as == "euc-jp":
            m = b.decode("euc_jp")
            if m.encode("euc_jp") != b:
                raise UnicodeError("round trip")
            return m
        raise ValueError(read_as)
    return f


def quote(s):
    """The text as a quoted reply: every line after "> "."""
    return "\r\n".join("> " + line for line in s.split("\r\n"))


def drop_esc(marker, quoted):
    def f(s):
        b = jis(quote(s) if quoted else s)
        if b"\x1b$B" not in b:
            raise UnicodeError("no kanji")
        return b.replace(b"\x1b", marker)
    return f


def mail_subject(s):
    """A short subject taken from the text's first line, its control characters (a tab) as spaces,
    as the mail decoder shows a field on one line. Not half-width katakana: the mail decoder reads
    a few of them labelled Shift_JIS as the EUC-JP they could also be, which is the mail decoder's
    choice, not the ranker's."""
    first = s.split("\r\n")[0][:8]
    subject = "".join(" " if ord(c) < 0x20 or ord(c) == 0x7F else c for c in first).strip()
    if not subject or any(0xFF61 <= ord(c) <= 0xFF9F for c in subject):
        return "memo"
    return subject


def mail(label, charset, cte, body):
    """A whole mail of the text: an encoded Subject, MIME fields and the body."""
    def f(s):
        subject = mail_subject(s)
        if any(ord(c) >= 0x80 for c in subject):
            subject = "=?%s?B?%s?=" % (label, base64.b64encode(charset(subject)).decode("ascii"))
        head = "Subject: %s\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=%s\r\n" \
               "Content-Transfer-Encoding: %s\r\n\r\n" % (subject, label, cte)
        return head.encode("ascii") + body(charset(s))
    return f


def mail_text(s):
    """What the mail decoder gives for such a mail: the Subject, a blank line, the body."""
    return "Subject: %s\r\n\r\n%s%s" % (mail_subject(s), s, "" if s.endswith("\r\n") else "\r\n")


MAILS = {
    "mail+utf-8(jis)": mail("ISO-2022-JP", jis, "7bit", lambda b: b),
    "mail+utf-8(base64)": mail("UTF-8", strict("utf-8"), "base64", b64_encode),
    "mail+utf-8(qp)": mail("Shift_JIS", strict("cp932"), "quoted-printable", qp_encode),
}


def chain_encoder(chain):
    """Encoder of text to the bytes that the chain decodes."""
    if chain in MAILS:
        return MAILS[chain]
    steps = chain.split("+")
    if chain == "esc-lost+iso-2022-jp":
        return drop_esc(b"", False)
    if chain == "esc-lost+iso-2022-jp(quoted)":
        return drop_esc(b"", True)
    if chain == "esc-qmark+iso-2022-jp":
        return drop_esc(b"?", False)
    if chain == "esc-caret+iso-2022-jp":
        return drop_esc(b"^[", False)
    transfer = TRANSFERS.get(steps[0])
    if transfer:
        steps = steps[1:]
    charset = CHARSETS[steps[0]]
    layers = [reversal(*step.split(">")) for step in steps[1:]]

    def f(s):
        # The reversals are applied in order when decoding, so they were made in reverse order.
        for layer in reversed(layers):
            s = layer(s)
        b = charset(s)
        return transfer(b) if transfer else b
    return f


MANGLED = [
    "iso-2022-jp", "euc-jp", "qp+iso-2022-jp", "qp+cp932", "qp+utf-8", "qp+euc-jp",
    "base64+iso-2022-jp", "base64+cp932", "base64+utf-8", "base64+euc-jp", "base64+utf-16le",
    "base64+utf-16be", "url+cp932", "url+utf-8", "url+euc-jp", "url+iso-2022-jp",
    "esc-lost+iso-2022-jp", "esc-lost+iso-2022-jp(quoted)", "esc-qmark+iso-2022-jp",
    "esc-caret+iso-2022-jp",
    "utf-8+utf-8>cp932", "utf-8+cp932>windows-1252", "utf-8+cp932>iso-8859-1",
    "utf-8+utf-8>windows-1252", "utf-8+utf-8>iso-8859-1", "utf-8+euc-jp>cp932",
    "utf-8+utf-8>windows-1252+utf-8>windows-1252", "utf-8+utf-8>windows-1252+utf-8>cp932",
] + list(MAILS)
CLEAN = ["utf-8", "cp932"]


def pool_texts_tuning():
    folder = os.path.join(ROOT, "decode", "model", "tuning")
    return [open(os.path.join(folder, n), encoding="utf-8").read() for n in sorted(os.listdir(folder))]


def pool_texts_heldout(ext):
    texts = []
    for name in ["cpython/shift_jis-utf8.txt", "cpython/euc_jisx0213-utf8.txt",
                 "libiconv/ISO-2022-JP-snippet.UTF-8", "libiconv/ISO-2022-JP-1-snippet.UTF-8",
                 "libiconv/ISO-2022-JP-2-snippet.UTF-8"]:
        with open(os.path.join(ext, name), encoding="utf-8") as f:
            texts.append(f.read())
    for name, enc in [("encoding.js/encoding-sjis.txt", "cp932"), ("encoding.js/encoding-eucjp.txt", "euc_jp"),
                      ("encoding.js/encoding-jis.txt", "iso2022_jp")]:
        with open(os.path.join(ext, name), "rb") as f:
            texts.append(f.read().decode(enc))
    folder = os.path.join(ext, "mail")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            msg = email.message_from_bytes(f.read(), policy=email.policy.default)
        for part in msg.walk():
            if part.get_content_type() == "text/plain":
                try:
                    body = part.get_content()
                except Exception:
                    continue
                if any(ord(c) > 0x3000 for c in body):
                    texts.append(body)
            for key in ("Subject",):
                value = str(msg.get(key, ""))
                if any(ord(c) > 0x3000 for c in value):
                    texts.append(value + "\n")
    return texts


def without_repeated_lines(texts):
    """The texts with every line that an earlier text (or line) already had left out: the sources
    share lines (libiconv's snippets repeat each other), which would otherwise count twice."""
    seen, out = set(), []
    for text in texts:
        lines = []
        for line in text.replace("\r\n", "\n").split("\n"):
            if line.strip() and line in seen:
                continue
            seen.add(line)
            lines.append(line)
        out.append("\n".join(lines))
    return out


def crlf(text):
    return "\r\n".join(text.replace("\r\n", "\n").split("\n"))


def make_cases(set_name, texts, per_bucket, rnd, out):
    pool = crlf("\n".join(t.strip("\n") for t in texts) + "\n")
    japanese = [t for t in texts if any(0x3040 <= ord(c) <= 0x30FF or 0xFF61 <= ord(c) <= 0xFF9F for c in t)]
    jpool = crlf("\n".join(t.strip("\n") for t in japanese) + "\n")
    for chain in MANGLED + CLEAN:
        encode = chain_encoder(chain)
        kind = "clean" if chain in CLEAN else "mangled"
        text = pool if kind == "clean" else jpool
        name = chain.split("(")[0]
        for bucket in BUCKETS:
            made, tries = 0, 0
            while made < per_bucket and tries < per_bucket * 20:
                tries += 1
                start = int(rnd.random() * len(text))
                wrap = text[start:] + text[:start]
                wrap = wrap * (1 + 2 * bucket // max(len(wrap), 1))
                # The longest snippet from `start` whose encoding fits the bucket.
                lo, hi, best = 1, min(len(wrap), bucket), None
                while lo <= hi:
                    mid = (lo + hi) // 2
                    try:
                        b = encode(wrap[:mid])
                    except (UnicodeError, ValueError):
                        hi = mid - 1
                        continue
                    if len(b) <= bucket:
                        best = (wrap[:mid], b)
                        lo = mid + 1
                    else:
                        hi = mid - 1
                if not best or len(best[1]) * 2 <= bucket:
                    continue
                s, b = best
                if s[0] in "\r\n" or s.endswith("\r"):
                    continue
                # A mangled case holds some Japanese: ASCII alone is not what is being named.
                if kind == "mangled" and all(ord(ch) < 0x80 for ch in s):
                    continue
                if chain.endswith("(quoted)"):
                    s = quote(s)
                if chain in MAILS:
                    s = mail_text(s)
                made += 1
                out.append([set_name, bucket, name, kind, b, s])


def mark_ambiguous(cases, pools):
    """A case is ambiguous when the same bytes stand for another text in another case of its set,
    or when a plain reading of them (UTF-8, code page 932) gives another text that the set's
    sources hold."""
    by_bytes = {}
    for c in cases:
        by_bytes.setdefault(c[4], set()).add(c[5])
    whole = "\n".join(pools)
    for c in cases:
        amb = len(by_bytes[c[4]]) > 1
        for enc in ("utf-8", "cp932"):
            try:
                other = c[4].decode(enc)
            except UnicodeDecodeError:
                continue
            if other != c[5] and other in whole:
                amb = True
        c.append(1 if amb else 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--external", default=os.path.join(ROOT, "..", "shared", "external-data"))
    ap.add_argument("--per-bucket", type=int, default=30)
    ap.add_argument("--seed", type=int, default=18)
    ap.add_argument("--set", choices=["tuning", "heldout", "both"], default="both",
                    help="tuning alone reads nothing of the held-out texts")
    args = ap.parse_args()
    cases = []
    for name in ("tuning", "heldout"):
        if args.set not in (name, "both"):
            continue
        texts = pool_texts_tuning() if name == "tuning" else without_repeated_lines(pool_texts_heldout(args.external))
        # Each set has its own random sequence: a change to one set's texts leaves the other's cases.
        rnd = random.Random("%d-%s" % (args.seed, name))
        made = []
        make_cases(name, texts, args.per_bucket, rnd, made)
        mark_ambiguous(made, [crlf(t) for t in texts])
        cases += made
    w = sys.stdout
    for set_name, bucket, chain, kind, b, s, amb in cases:
        w.write("%s\t%d\t%s\t%s\t%d\t%s\t%s\n" % (set_name, bucket, chain, kind, amb, b.hex(), s.encode("utf-8").hex()))


if __name__ == "__main__":
    main()
