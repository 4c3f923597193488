#!/usr/bin/env python3
"""Writes the tool bar strip and the two icons as XPM text from the pixel grids below.

Run from anywhere; the .xpm files land beside this script. The grids are the source of the
artwork: edit a grid, run the script, commit both.
"""
import os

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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = [rows(grid, 16, 15) for grid in TOOLBAR]
    strip = ["".join(image[y] for image in images) for y in range(15)]
    write_xpm(os.path.join(here, "toolbar.xpm"), "toolbar", strip)
    write_xpm(os.path.join(here, "vux.xpm"), "vux", rows(APP_ICON, 32, 32))
    write_xpm(os.path.join(here, "vuxdoc.xpm"), "vuxdoc", rows(DOC_ICON, 32, 32))


if __name__ == "__main__":
    main()
