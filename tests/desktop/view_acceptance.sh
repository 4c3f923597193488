#!/usr/bin/env bash
# The view on a real X server, as a user works it with keys and the mouse:
#   1. after a paste of 2,000 numbered lines, Down moves exactly one line: the screen then shows
#      what a paste of lines 2 to 2,001 shows unscrolled (only the scroll bar's thumb may differ);
#   2. Ctrl+End shows the last line: a list whose last line differs shows a difference one line
#      high in the lower half of the screen, and Down there changes nothing;
#   3. a drag across three lines selects exactly from the press to the release: the primary
#      selection (xclip -o -selection primary) and the clipboard after Ctrl+C give that text;
#   4. Ctrl+F, a word typed, Enter: the word is selected, and Ctrl+C copies it.
# The places the drag starts and ends at are learnt by clicking there and copying with Shift+End,
# so nothing depends on the font's metrics. Screenshots of the selection and of the find bar go
# into the work folder.
# Usage: view_acceptance.sh VUX_BINARY WORK_FOLDER   (runs itself under Xvfb when needed)
set -euo pipefail

source "$(dirname "$0")/desktop_support.bash" "$@"

# The view's background in a colour of its own, so that the screenshots show where it is.
mkdir -p "$work/config/vux"
printf '[Option]\r\nBkgCol=%d\r\n' $((200 << 16 | 255 << 8 | 255)) >"$work/config/vux/vux.ini"

shot() { import -window root -depth 8 "$work/$1"; }

# Offers a file on the clipboard and pastes it; answers the question when the document has lines.
npastes=0
paste_file() { # FILE
  offer "$1"
  focus_main
  keys ctrl+v
  if [ "$npastes" -gt 0 ]; then
    wait_windows 2 # "現在のデータが消えますがいいですね？"
    keys Return
    wait_windows 1
    focus_main
  fi
  npastes=$((npastes + 1))
  offer_taken
  sleep 0.5
}
numbered() { seq -f 'line %04g of the list' "$1" "$2"; } # FROM TO

# Screenshots are binary PPM files, read by a small Python helper:
#   diffbox A B   the box around the pixels where two screenshots differ: "W H X Y" (0 0 0 0: none)
#   lines A       the view's text lines: the view is the box of the pixels in its background colour
#                 (a light yellow that nothing else on the screen has); each band of rows with ink
#                 in it is a line: prints the leftmost ink column, then the middle row of each band
cat >"$work/screens.py" <<'PYTHON'
import sys

BACK = bytes([255, 255, 200])

def load(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]

def diffbox(a, b):
    w, h, pa = load(a)
    _, _, pb = load(b)
    row = w * 3
    rows = [y for y in range(h) if pa[y * row:(y + 1) * row] != pb[y * row:(y + 1) * row]]
    if not rows:
        return "0 0 0 0"
    cols = [x for x in range(w)
            if any(pa[y * row + x * 3:y * row + x * 3 + 3] != pb[y * row + x * 3:y * row + x * 3 + 3] for y in rows)]
    return f"{cols[-1] - cols[0] + 1} {rows[-1] - rows[0] + 1} {cols[0]} {rows[0]}"

def lines(path):
    w, h, p = load(path)
    def px(x, y):
        return p[(y * w + x) * 3:(y * w + x) * 3 + 3]
    ys = [y for y in range(h) if BACK in p[y * w * 3:(y + 1) * w * 3]]
    xs = [x for x in range(w) if px(x, ys[len(ys) // 2]) == BACK]
    x1, x2, y1, y2 = xs[0], xs[-1], ys[0], ys[-1]
    ink = [any(px(x, y) != BACK for x in range(x1, x2)) for y in range(y1, y2)]
    bands, y = [], 0
    while y < len(ink):
        if ink[y]:
            start = y
            while y < len(ink) and ink[y]:
                y += 1
            bands.append((y1 + start, y1 + y - 1))
        y += 1
    left = min(x for a, b in bands for y in range(a, b + 1) for x in range(x1, x2) if px(x, y) != BACK)
    return " ".join([str(left)] + [str((a + b) // 2) for a, b in bands[:12]])

if sys.argv[1] == "diffbox":
    print(diffbox(sys.argv[2], sys.argv[3]))
else:
    print(lines(sys.argv[2]))
PYTHON
diffbox() { python3 "$work/screens.py" diffbox "$work/$1" "$work/$2"; }

start_vux

# 1. Down moves exactly one line.
numbered 1 2000 >"$work/lines-1-2000.txt"
numbered 2 2001 >"$work/lines-2-2001.txt"
paste_file "$work/lines-1-2000.txt"
shot top.ppm
keys Down
shot down.ppm
paste_file "$work/lines-2-2001.txt"
keys ctrl+Home
shot second-line-on-top.ppm
read -r w h x y < <(diffbox top.ppm down.ppm)
[ "$h" -gt 100 ] || fail "Down changed no text ($w x $h at $x,$y)"
read -r w h x y < <(diffbox down.ppm second-line-on-top.ppm)
# The scroll bar's thumb is a line further down in one of them; the text is the same.
[ "$w" -le 24 ] || fail "after Down the text is not the list one line on ($w x $h at $x,$y)"
echo "case 1: Down moved exactly one line"

# 2. Ctrl+End shows the last line.
{
  numbered 1 1999
  echo "line 2000 is not the same"
} >"$work/lines-changed-last.txt"
paste_file "$work/lines-1-2000.txt"
keys ctrl+End
shot end.ppm
keys Down
shot end-down.ppm
paste_file "$work/lines-changed-last.txt"
keys ctrl+End
shot end-changed.ppm
read -r w h x y < <(diffbox end.ppm end-down.ppm)
[ "$w" -eq 0 ] || fail "Down at the end still scrolled ($w x $h at $x,$y)"
read -r w h x y < <(diffbox end.ppm end-changed.ppm)
[ "$w" -gt 0 ] && [ "$h" -le 30 ] && [ "$y" -gt 200 ] ||
  fail "the last line is not what Ctrl+End shows at the bottom ($w x $h at $x,$y)"
echo "case 2: Ctrl+End showed the last line"

# 3. A drag across three lines.
cat >"$work/text.txt" <<'TEXT'
alpha line with some words
bravo 日本語の文章と English words
charlie third line of the text
delta 四行目は漢字とかなの行です
echo the fifth line
foxtrot a needle in the sixth line
TEXT
paste_file "$work/text.txt"
keys ctrl+Home
shot text.ppm
read -r left _ y1 y2 y3 _ < <(python3 "$work/screens.py" lines "$work/text.ppm")
# Where a click lands: the text from there to the end of its line, copied with Shift+End.
probe() { # X Y
  focus_main
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
  keys shift+End ctrl+c
  clip
}
px1=$((left + 45))
px2=$((left + 95))
rest1=$(probe "$px1" "$y1")
rest3=$(probe "$px2" "$y3")
line1=$(sed -n 2p "$work/text.txt")
line2=$(sed -n 3p "$work/text.txt")
line3=$(sed -n 4p "$work/text.txt")
case "$line1" in *"$rest1") ;; *) fail "the press lands outside the second line: '$rest1'" ;; esac
case "$line3" in *"$rest3") ;; *) fail "the release lands outside the fourth line: '$rest3'" ;; esac
[ -n "$rest1" ] && [ "$rest3" != "$line3" ] || fail "the drag's ends are not inside the text"
printf '%s\n%s\n%s' "$rest1" "$line2" "${line3%"$rest3"}" >"$work/expected-selection.txt"
focus_main
xdotool mousemove "$px1" "$y1" mousedown 1
sleep 0.2
xdotool mousemove $((px1 + 20)) "$y2"
sleep 0.2
xdotool mousemove "$px2" "$y3"
sleep 0.2
xdotool mouseup 1
sleep 0.5
shot selection.png
xclip -o -selection primary >"$work/primary.txt"
cmp -s "$work/primary.txt" "$work/expected-selection.txt" ||
  fail "the primary selection is '$(cat "$work/primary.txt")', not '$(cat "$work/expected-selection.txt")'"
keys ctrl+c
clip >"$work/copied.txt"
cmp -s "$work/copied.txt" "$work/expected-selection.txt" ||
  fail "Ctrl+C copied '$(cat "$work/copied.txt")', not '$(cat "$work/expected-selection.txt")'"
echo "case 3: the drag selected exactly across three lines, for the primary selection and Ctrl+C"

# 4. Find.
keys ctrl+f
xdotool type --delay 60 needle
sleep 0.3
keys Return
shot find-bar.png
keys Escape ctrl+c
found=$(clip)
[ "$found" = "needle" ] || fail "Ctrl+F, needle, Enter: copied '$found'"
echo "case 4: Ctrl+F, a word, Enter selected it"
echo "screenshots: $work/selection.png $work/find-bar.png"
echo "PASS"
