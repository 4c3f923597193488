#!/usr/bin/env python3
"""Writes the tool bar strip and the two icons as XPM text from the pixel grids below, and the
program's icon for the desktop's menus: PNG files in the hicolor sizes and a scalable SVG.

Run from anywhere; the .xpm files land beside this script, the desktop icons in icons/. The grids
are the source of the artwork: edit a grid, run the script, commit both.
"""
import os
import struct
import zlib

# One character per pixel. The 16-colour palette of the tool bar and the icons. The button face
# ('.', light grey in the grids) is written as transparent, so the bar's own face colour shows
# through, whatever the desktop's style.
PALETTE = {
    '.': 'None',     # button face
    ' ': 'None',     # transparent (icons only)
    'k': '#000000',
    'w': '#FFFFFF',
    'g': '#808080',
    's': '#C0C0C0',
    'r': '#FF0000',
    'm': '#800000',
    'y': '#FFFF00',
    'o': '#808000',
    'n': '#000080',
    'b': '#0000FF',
    't': '#008080',
    'c': '#00FFFF',
    'e': '#008000',
    'p': '#800080',
}

NEW = """
................
...kkkkkkkk.....
...kwwwwwwkk....
...kwwwwwwkwk...
...kwwwwwwkkkk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kkkkkkkkkkk..
................
"""

OPEN = """
................
...........kkk..
..........k...k.
...............k
..kkkk........kk
.kyyyyk.....kkkk
kyyyyyykkkkkk...
kywywywywywyk...
kyyykkkkkkkkkkkk
kywkoooooooooook
kyykoooooooooko.
kykoooooooooko..
kykooooooooook..
kkkkkkkkkkkkk...
................
"""

SAVE = """
................
.kkkkkkkkkkkkkk.
.ktkwwwwwwwwktk.
.ktkwwwwwwwwktk.
.ktkwkkkkkkwktk.
.ktkwwwwwwwwktk.
.ktkwkkkkkkwktk.
.kttkkkkkkkkttk.
.kttttttttttttk.
.kttkkkkkkkkttk.
.kttkssskkkkttk.
.kttksssknkkttk.
.kttksssknkkttk.
..kkkkkkkkkkkkk.
................
"""

CUT = """
................
....k.....k.....
....k.....k.....
....kk...kk.....
.....k...k......
.....kk.kk......
......kkk.......
.......k........
......n.nn......
....nnn.n.nnn...
...n..n.n..n....
...n..n.n..n....
...n..n.n..n....
....nn...nn.....
................
"""

COPY = """
kkkkkkk.........
kwwwwwkk........
kwnnnwkwk.......
kwwwwwkkkk......
kwnnnnnwwk......
kwwwwwkkkkkkk...
kwnnnnkwwwwwkk..
kwwwwwkwnnnwkwk.
kwnnnnkwwwwwkkkk
kwwwwwkwnnnnnwwk
kkkkkkkwwwwwwwwk
......kwnnnnnnwk
......kwwwwwwwwk
......kkkkkkkkkk
................
"""

PASTE = """
................
.....kkkkkk.....
..kkkkwggwkkkk..
..kookkkkkkook..
..koooooooooook.
..kooookkkkkkkk.
..kooookwwwwwkwk
..kooookwnnnwkkk
..kooookwwwwwwwk
..kooookwnnnnnwk
..kooookwwwwwwwk
..kooookwnnnnnwk
..kooookwwwwwwwk
...kkkkkkkkkkkkk
................
"""

PRINT = """
................
....kkkkkkkk....
....kwwwwwwk....
....kwkkkkwk....
....kwwwwwwk....
..kkkkkkkkkkkk..
.kwwwwwwwwwwwwk.
.kwwwwwwwwwgywk.
.kggggggggggggk.
.kkkkkkkkkkkkkk.
.kgkwwwwwwwwkgk.
.kkkwkkkkkkwkkk.
...kwwwwwwwwk...
...kkkkkkkkkk...
................
"""

ABOUT = """
................
.....nnnnnn.....
....nnnnnnnn....
...nnn....nnn...
...nnn....nnn...
..........nnn...
.........nnn....
........nnn.....
.......nnn......
.......nnn......
................
.......nnn......
.......nnn......
................
................
"""

CONTEXT_HELP = """
k...............
kk.......nnnn...
kwk.....nn..nn..
kwwk........nn..
kwwwk......nn...
kwwwwk....nn....
kwwwwwk...nn....
kwwwwwwk........
kwwwwkkkk.nn....
kwkwwk..........
kk.kwwk.........
k..kwwk.........
....kwwk........
....kwwk........
.....kk.........
"""

WHITE = "\n".join(["w" * 16] * 15)

TOOLBAR = [NEW, OPEN, SAVE, CUT, COPY, PASTE, PRINT, ABOUT, CONTEXT_HELP, WHITE, WHITE, WHITE]

APP_ICON = """
                                
   kkkkkkkkkkkkkkkkkk           
   kwwwwwwwwwwwwwwwwkk          
   kwwwwwwwwwwwwwwwwkwk         
   kwkkkkkkkkkkkkwwwkwwk        
   kwwwwwwwwwwwwwwwwkkkkk       
   kwkkkkkkkkkkkkkkkwwwwk       
   kwwwwwwwwwwwwwwwwwwwwk       
   kwbbbbbbbbbbbbbwwwwwwk       
   kwwwwwwwwwwwwwwwwwwwwk       
   kwbbbbbbbbbbbwwwwwwwwk       
   kwwwwwwwwwwwwwwwwwwwwk       
   kwkkkkkkkkkkkkkkkwwwwk       
   kwwwwwwwwwwwwwwnnnnnnnnnnnnnn
   kwkkkkkkkkkkkkknbbbbbbbbbbbbn
   kwwwwwwwwwwwwwwnbwwbbbbbbwwbn
   kwkkkkkkkkkkkwwnbwwbbbbbbwwbn
   kwwwwwwwwwwwwwwnbwwbbbbbbwwbn
   kwkkkkkkkkkkkkknbbwwbbbbwwbbn
   kwwwwwwwwwwwwwwnbbwwbbbbwwbbn
   kwkkkkkkkkkwwwwnbbbwwbbwwbbbn
   kwwwwwwwwwwwwwwnbbbwwbbwwbbbn
   kwkkkkkkkkkkkkknbbbbwwwwbbbbn
   kwwwwwwwwwwwwwwnbbbbwwwwbbbbn
   kwwwwwwwwwwwwwwnbbbbbwwbbbbbn
   kwwwwwwwwwwwwwwnbbbbbbbbbbbbn
   kkkkkkkkkkkkkkknnnnnnnnnnnnnn
                                
                                
                                
                                
                                
"""

DOC_ICON = """
                                
      kkkkkkkkkkkkkkkkk         
      kwwwwwwwwwwwwwwwkk        
      kwwwwwwwwwwwwwwwkwk       
      kwkkkkkkkkkkkkwwkwwk      
      kwwwwwwwwwwwwwwwkwwwk     
      kwkkkkkkkkkkkwwwkkkkkk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwbbbbbbbbbbbbbbbwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwbbbbbbbbbbbbwwwwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwkkkkkkkkkkkkkkkkwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwkkkkkkkkkkkkkkwwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwbbbbbbbbbbbbbbbbwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwbbbbbbbbbbbwwwwwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwkkkkkkkkkkkkkkkkwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwkkkkkkkkkkkkkkkwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwkkkkkkkkkwwwwwwwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kwwwwwwwwwwwwwwwwwwwwk    
      kkkkkkkkkkkkkkkkkkkkkk    
                                
                                
                                
                                
"""


def rows(grid, width, height):
    lines = grid.strip("\n").split("\n")
    lines = [line.ljust(width) for line in lines]
    assert len(lines) == height, (len(lines), height)
    for line in lines:
        assert len(line) == width, (line, width)
        for ch in line:
            assert ch in PALETTE, ch
    return lines


def write_xpm(path, name, lines):
    used = sorted({ch for line in lines for ch in line})
    out = ["/* XPM */", f"static const char *{name}[] = {{",
           f'"{len(lines[0])} {len(lines)} {len(used)} 1",']
    out += [f'"{ch} c {PALETTE[ch]}",' for ch in used]
    out += [f'"{line}",' for line in lines]
    out[-1] = out[-1].rstrip(",")
    out.append("};")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


def rgba(ch):
    value = PALETTE[ch]
    if value == "None":
        return (0, 0, 0, 0)
    return (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)


def resample(lines, size):
    """The grid at size x size: each target pixel is the area-weighted mean of the grid pixels it
    covers (colours weighted by their alpha), so whole multiples stay crisp and 16 or 48 blend."""
    n = len(lines)
    scale = n / size
    out = []
    for ty in range(size):
        row = []
        for tx in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            y0, y1 = ty * scale, (ty + 1) * scale
            x0, x1 = tx * scale, (tx + 1) * scale
            for sy in range(int(y0), min(n, int(-(-y1 // 1)))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(n, int(-(-x1 // 1)))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    r, g, b, a = rgba(lines[sy][sx])
                    acc[0] += r * a * w
                    acc[1] += g * a * w
                    acc[2] += b * a * w
                    acc[3] += a * w
            area = scale * scale
            alpha = acc[3] / area
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) + (round(alpha),))
        out.append(row)
    return out


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def write_svg(path, lines):
    """One rectangle per run of equal pixels in a row; crisp edges at every size."""
    n = len(lines)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" '
           f'viewBox="0 0 {n} {n}" shape-rendering="crispEdges">']
    for y, line in enumerate(lines):
        x = 0
        while x < n:
            ch = line[x]
            end = x
            while end < n and line[end] == ch:
                end += 1
            if PALETTE[ch] != "None":
                out.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" fill="{PALETTE[ch]}"/>')
            x = end
    out.append("</svg>")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


# The hicolor sizes the desktop's menus, docks and launchers ask for.
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = [rows(grid, 16, 15) for grid in TOOLBAR]
    strip = ["".join(image[y] for image in images) for y in range(15)]
    write_xpm(os.path.join(here, "toolbar.xpm"), "toolbar", strip)
    write_xpm(os.path.join(here, "vux.xpm"), "vux", rows(APP_ICON, 32, 32))
    write_xpm(os.path.join(here, "vuxdoc.xpm"), "vuxdoc", rows(DOC_ICON, 32, 32))
    icons = os.path.join(here, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        write_png(os.path.join(icons, f"vux-{size}.png"), resample(rows(APP_ICON, 32, 32), size))
    write_svg(os.path.join(icons, "vux.svg"), rows(APP_ICON, 32, 32))


if __name__ == "__main__":
    main()
