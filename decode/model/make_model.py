#!/usr/bin/env python3
"""Makes the ranker's text model (decode/RankerModel.inc) from the texts in texts/.

The model is small on purpose: every code point falls in one of a few character classes; a text's
log-probability is the sum, over its characters, of log P(class | previous class) and
log P(character | class). Both come from counting the texts here, with add-k smoothing; a
character never seen gets its class's share of the unseen mass, spread over the class's size.
Within a run of kana (hiragana, katakana or half-width katakana) the character's chance also
depends on the kana before it: the pairs the texts show, blended with the single character's
chance by how much the texts say about the kana before (Witten-Bell). Mojibake that lands in kana
makes pairs that no word has (ｨｬ, ､ﾏ); words make the pairs the texts are full of.
Run it after changing the texts or the classes:  python3 decode/model/make_model.py
"""
import math
import os
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "RankerModel.inc")

CLASSES = [
    "LineEnd", "Space", "Lower", "Upper", "Digit", "AsciiPunct", "Control", "LatinLetter",
    "LatinSymbol", "GeneralPunct", "Hiragana", "Katakana", "CjkPunct", "Kanji1", "Kanji2",
    "HalfKana", "GreekCyrillic", "Symbol", "Hangul", "OtherScript", "Emoji", "PrivateUse",
    "Invalid", "Rare",
]
C = {name: i for i, name in enumerate(CLASSES)}


def jis_level1():
    """The first-level kanji of JIS X 0208 (rows 16-47), through code page 932."""
    chars = set()
    for row in range(16, 48):
        for cell in range(1, 95):
            j1, j2 = row + 0x20, cell + 0x20
            s1 = ((j1 + 1) >> 1) + (0x70 if j1 <= 0x5E else 0xB0)
            s2 = j2 + ((0x1F if j2 <= 0x5F else 0x20) if j1 & 1 else 0x7E)
            try:
                chars.add(ord(bytes((s1, s2)).decode("cp932")))
            except UnicodeDecodeError:
                pass
    return chars


LEVEL1 = jis_level1()


def class_of(cp):
    if cp in (0x0A, 0x0D):
        return C["LineEnd"]
    if cp in (0x20, 0x09):
        return C["Space"]
    if cp < 0x20 or 0x7F <= cp < 0xA0 or 0x200B <= cp <= 0x200F or 0x2028 <= cp <= 0x202E or 0x2060 <= cp <= 0x206F \
            or cp == 0xFEFF:
        return C["Control"]
    if cp < 0x80:
        ch = chr(cp)
        if ch.islower():
            return C["Lower"]
        if ch.isupper():
            return C["Upper"]
        if ch.isdigit():
            return C["Digit"]
        return C["AsciiPunct"]
    if 0xA0 <= cp <= 0xBF or cp in (0xD7, 0xF7):
        return C["LatinSymbol"]
    if 0xC0 <= cp <= 0x24F or 0x1E00 <= cp <= 0x1EFF:
        return C["LatinLetter"]
    if 0x370 <= cp <= 0x4FF:
        return C["GreekCyrillic"]
    if 0x2000 <= cp <= 0x206F or 0x20A0 <= cp <= 0x20CF or cp == 0x2122:
        return C["GeneralPunct"]
    if 0x3041 <= cp <= 0x309F:
        return C["Hiragana"]
    if 0x30A0 <= cp <= 0x30FF or 0x31F0 <= cp <= 0x31FF:
        return C["Katakana"]
    if 0x3000 <= cp <= 0x303F or 0xFF01 <= cp <= 0xFF60 or 0xFFE0 <= cp <= 0xFFE6:
        return C["CjkPunct"]
    if 0xFF61 <= cp <= 0xFF9F:
        return C["HalfKana"]
    if cp in LEVEL1:
        return C["Kanji1"]
    if 0x4E00 <= cp <= 0x9FFF or 0x3400 <= cp <= 0x4DBF or 0xF900 <= cp <= 0xFAFF or 0x20000 <= cp <= 0x3FFFF:
        return C["Kanji2"]
    if 0xAC00 <= cp <= 0xD7AF or 0x1100 <= cp <= 0x11FF or 0x3130 <= cp <= 0x318F:
        return C["Hangul"]
    if 0x2100 <= cp <= 0x2BFF or 0x3200 <= cp <= 0x33FF:
        return C["Symbol"]
    if 0x1F000 <= cp <= 0x1FAFF:
        return C["Emoji"]
    if 0xE000 <= cp <= 0xF8FF or 0xF0000 <= cp <= 0x10FFFF:
        return C["PrivateUse"]
    if cp == 0xFFFD:
        return C["Invalid"]
    if 0x250 <= cp <= 0x36F:
        return C["LatinLetter"]
    if 0x500 <= cp <= 0x1DFF:
        return C["OtherScript"]
    return C["Rare"]


def half_width_katakana():
    """Full-width katakana and its half-width form (voiced ones as two characters)."""
    table = {}
    for cp in range(0xFF66, 0xFFA0):  # the katakana, not the punctuation before them
        table.setdefault(unicodedata.normalize("NFKC", chr(cp)), chr(cp))
    for cp in range(0x30A1, 0x30FB):
        base = unicodedata.normalize("NFD", chr(cp))
        if len(base) == 2 and base[0] in table:
            mark = "\uff9e" if base[1] == "\u3099" else "\uff9f"
            table.setdefault(chr(cp), table[base[0]] + mark)
    table["ー"] = "ｰ"
    return table


# The kana blocks that pairs are counted in: first code point and size.
KANA_BLOCKS = [(0x3040, 0x60), (0x30A0, 0x60), (0xFF60, 0x40)]


def kana_block(cp):
    for i, (first, size) in enumerate(KANA_BLOCKS):
        if first <= cp < first + size:
            return i
    return None


def count_pairs(texts, half):
    """Pairs of kana of one block in a row; katakana runs count once more written half-width."""
    pairs, prevs = {}, {}

    def add(run):
        for a, b in zip(run, run[1:]):
            if kana_block(ord(a)) is not None and kana_block(ord(a)) == kana_block(ord(b)):
                pairs[(ord(a), ord(b))] = pairs.get((ord(a), ord(b)), 0) + 1
                prevs[ord(a)] = prevs.get(ord(a), 0) + 1

    for text in texts:
        for line in text.splitlines():
            add(line)
            run = ""
            for ch in line + "\n":
                if 0x30A0 <= ord(ch) < 0x3100:
                    run += half.get(ch, "")
                    continue
                add(run)
                run = ""
    return pairs, prevs


def ranges():
    """Runs of code points of one class: [(first, class)], covering 0 to 0x10FFFF."""
    out = []
    last = None
    for cp in range(0x110000):
        k = class_of(cp)
        if k != last:
            out.append((cp, k))
            last = k
    return out


def class_sizes():
    sizes = [0] * len(CLASSES)
    for cp in range(0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        k = class_of(cp)
        if k in (C["Kanji2"], C["PrivateUse"], C["Rare"]) or unicodedata.category(chr(cp)) != "Cn":
            sizes[k] += 1
    return [max(s, 1) for s in sizes]


def main():
    texts = []
    for name in sorted(os.listdir(os.path.join(HERE, "texts"))):
        with open(os.path.join(HERE, "texts", name), encoding="utf-8") as f:
            texts.append(f.read())
    n = len(CLASSES)
    trans = [[0] * n for _ in range(n)]
    chars = {}
    class_total = [0] * n
    for text in texts:
        for line in text.splitlines(keepends=True):
            prev = C["LineEnd"]
            for ch in line:
                k = class_of(ord(ch))
                trans[prev][k] += 1
                chars[ord(ch)] = chars.get(ord(ch), 0) + 1
                class_total[k] += 1
                prev = k
    # Add-k smoothing: a transition never seen still has a small chance, more for a class that
    # was seen often (its row has more evidence that the gap is real).
    k_trans = 0.1
    logp_trans = []
    for a in range(n):
        row = trans[a]
        total = sum(row) + k_trans * n
        logp_trans.append([math.log((row[b] + k_trans) / total) for b in range(n)])
    # Half-width katakana is rare in our texts: its characters are counted once more from every
    # katakana word of them written half-width (the class transitions stay as the texts have them).
    half = half_width_katakana()
    for text in texts:
        for ch in text:
            for h in half.get(ch, ""):
                chars[ord(h)] = chars.get(ord(h), 0) + 1
                class_total[C["HalfKana"]] += 1
    sizes = class_sizes()
    k_char = 0.5
    unseen = []
    seen = []
    for k in range(n):
        distinct = sum(1 for cp, c in chars.items() if class_of(cp) == k)
        denom = class_total[k] + k_char * sizes[k]
        unseen.append(math.log(k_char / denom))
        for cp, c in chars.items():
            if class_of(cp) == k:
                seen.append((cp, math.log((c + k_char) / denom)))
        del distinct
    seen.sort()
    rs = ranges()
    unigram = dict(seen)
    pairs, prevs = count_pairs(texts, half)
    followers = {}
    for (a, b) in pairs:
        followers[a] = followers.get(a, 0) + 1
    pair_logp = []
    backoff = []
    for a in sorted(prevs):
        t = followers[a]
        denom = prevs[a] + t
        backoff.append((a, math.log(t / denom)))
    for (a, b), c in sorted(pairs.items()):
        t = followers[a]
        p_uni = math.exp(unigram.get(b, unseen[class_of(b)]))
        pair_logp.append((a, b, math.log((c + t * p_uni) / (prevs[a] + t))))

    with open(OUT, "w", encoding="utf-8") as f:
        f.write("// Made by decode/model/make_model.py from the texts in decode/model/texts; do not edit.\n")
        f.write("// clang-format off\n")
        f.write("constexpr int kClassCount = %d;\n" % n)
        f.write("enum TextClass : unsigned char {\n")
        for name in CLASSES:
            f.write("    k%s,\n" % name)
        f.write("};\n")
        f.write("// The first code point of each run of one class.\n")
        f.write("constexpr struct { char32_t first; unsigned char cls; } kClassRuns[] = {\n")
        for first, k in rs:
            f.write("    {0x%X, %d},\n" % (first, k))
        f.write("};\n")
        f.write("// log P(class | previous class); a text starts as if after a line end.\n")
        f.write("constexpr float kTransitionLogP[kClassCount][kClassCount] = {\n")
        for row in logp_trans:
            f.write("    {" + ", ".join("%.3ff" % v for v in row) + "},\n")
        f.write("};\n")
        f.write("// log P(character | class) for a character the texts never show.\n")
        f.write("constexpr float kUnseenLogP[kClassCount] = {" + ", ".join("%.3ff" % v for v in unseen) + "};\n")
        f.write("// log P(character | class) for the characters the texts show.\n")
        f.write("constexpr struct { char32_t cp; float logp; } kSeenLogP[] = {\n")
        for cp, lp in seen:
            f.write("    {0x%X, %.3ff},\n" % (cp, lp))
        f.write("};\n")
        f.write("// Kana after kana of the same block: log P(character | kana before) for the pairs the texts\n")
        f.write("// show, and for each kana before, the log weight left for the others (added to their own\n")
        f.write("// log P(character | class)).\n")
        f.write("constexpr char32_t kKanaBlocks[][2] = {" +
                ", ".join("{0x%X, 0x%X}" % (first, size) for first, size in KANA_BLOCKS) + "};\n")
        f.write("constexpr struct { char16_t prev, cp; float logp; } kKanaPairLogP[] = {\n")
        for a, b, lp in pair_logp:
            f.write("    {0x%X, 0x%X, %.3ff},\n" % (a, b, lp))
        f.write("};\n")
        f.write("constexpr struct { char16_t prev; float logp; } kKanaBackoffLogP[] = {\n")
        for a, lp in backoff:
            f.write("    {0x%X, %.3ff},\n" % (a, lp))
        f.write("};\n")
        f.write("// clang-format on\n")


if __name__ == "__main__":
    main()
