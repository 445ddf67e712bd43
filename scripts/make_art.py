#!/usr/bin/env python3
"""Draws the game's own pictures as SVG (flat fills: ImageMagick's built-in SVG
renderer draws gradients black) and renders them to PNG with ImageMagick.

The PNGs are committed, so a fresh machine needs neither this script nor ImageMagick.
Run from anywhere: scripts/make_art.py [pictures|icons] (default both). "pictures"
rewrites assets/images/ and assets/icon.png; "icons" rewrites the desktop icon in
assets/icons/ (the hicolor sizes as PNG, and the SVG itself as scalable.svg).
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "assets", "images")


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>')


# A soft glow ring behind divine pieces.
def divine_halo():
    return ('<circle cx="128" cy="128" r="118" fill="#fff3c4" opacity="0.85"/>'
            '<circle cx="128" cy="128" r="112" fill="none" stroke="#ffe27a" '
            'stroke-width="6" stroke-dasharray="14 10"/>')


def weapon(divine):
    blade = "#fff3b0" if divine else "#d8e0ea"
    edge = "#ffb300" if divine else "#7d8a99"
    guard = "#ff6f00" if divine else "#8d5a2b"
    body = (f'<polygon points="128,18 150,60 146,170 110,170 106,60" fill="{blade}" '
            f'stroke="{edge}" stroke-width="6"/>'
            f'<line x1="128" y1="40" x2="128" y2="164" stroke="{edge}" stroke-width="4"/>'
            f'<rect x="74" y="166" width="108" height="20" rx="8" fill="{guard}" '
            'stroke="#3b2410" stroke-width="4"/>'
            '<rect x="116" y="186" width="24" height="44" rx="6" fill="#5d3a1a" '
            'stroke="#2b1a0a" stroke-width="4"/>'
            f'<circle cx="128" cy="238" r="12" fill="{guard}" stroke="#2b1a0a" stroke-width="4"/>')
    return body


def armor(divine):
    cloth = "#ffd54f" if divine else "#5c7fa8"
    trim = "#ff8f00" if divine else "#2f4a6b"
    return (f'<path d="M70,40 L106,28 Q128,54 150,28 L186,40 L226,92 L196,118 L186,104 '
            f'L186,226 L70,226 L70,104 L60,118 L30,92 Z" fill="{cloth}" stroke="{trim}" '
            'stroke-width="8" stroke-linejoin="round"/>'
            f'<line x1="128" y1="60" x2="128" y2="222" stroke="{trim}" stroke-width="6"/>'
            f'<rect x="70" y="150" width="116" height="18" fill="{trim}"/>'
            '<circle cx="128" cy="159" r="10" fill="#fff" stroke="#333" stroke-width="3"/>')


def shoes(divine):
    leather = "#ffca28" if divine else "#8d6e63"
    sole = "#e65100" if divine else "#3e2723"
    return (f'<path d="M62,48 L122,48 L126,150 Q190,150 222,184 L222,206 L50,206 L50,150 Z" '
            f'fill="{leather}" stroke="{sole}" stroke-width="8" stroke-linejoin="round"/>'
            f'<rect x="44" y="200" width="184" height="22" rx="8" fill="{sole}"/>'
            f'<line x1="66" y1="90" x2="118" y2="90" stroke="{sole}" stroke-width="6"/>'
            f'<line x1="66" y1="118" x2="118" y2="118" stroke="{sole}" stroke-width="6"/>')


def necklace(divine):
    chain = "#ffe082" if divine else "#b0bec5"
    gem = "#ff1744" if divine else "#26c6da"
    return (f'<path d="M48,48 Q128,210 208,48" fill="none" stroke="{chain}" stroke-width="10" '
            'stroke-dasharray="16 6" stroke-linecap="round"/>'
            f'<polygon points="128,128 170,172 128,236 86,172" fill="{gem}" stroke="#263238" '
            'stroke-width="6" stroke-linejoin="round"/>'
            '<polygon points="128,140 150,172 128,170 106,172" fill="#ffffff" opacity="0.55"/>')


def equipment(draw, divine):
    back = divine_halo() if divine else ""
    return svg(256, 256, back + draw(divine))


def gem(colour, shine, outline):
    return svg(256, 256,
               f'<polygon points="128,24 214,92 180,220 76,220 42,92" fill="{colour}" '
               f'stroke="{outline}" stroke-width="8" stroke-linejoin="round"/>'
               f'<polygon points="128,24 160,92 128,220 96,92" fill="{shine}" opacity="0.5"/>'
               f'<line x1="42" y1="92" x2="214" y2="92" stroke="{outline}" stroke-width="5"/>')


def scroll(paper, ribbon, mark):
    return svg(256, 256,
               f'<rect x="56" y="44" width="144" height="168" fill="{paper}" stroke="#6d4c41" '
               'stroke-width="6"/>'
               '<rect x="40" y="30" width="176" height="26" rx="13" fill="#8d6e63" '
               'stroke="#4e342e" stroke-width="5"/>'
               '<rect x="40" y="200" width="176" height="26" rx="13" fill="#8d6e63" '
               'stroke="#4e342e" stroke-width="5"/>'
               '<line x1="80" y1="90" x2="176" y2="90" stroke="#a1887f" stroke-width="6"/>'
               '<line x1="80" y1="116" x2="176" y2="116" stroke="#a1887f" stroke-width="6"/>'
               f'<circle cx="128" cy="160" r="26" fill="{ribbon}" stroke="#4e342e" stroke-width="4"/>'
               f'<text x="128" y="172" font-size="34" font-family="DejaVu Sans" font-weight="bold" '
               f'text-anchor="middle" fill="#fff">{mark}</text>')


def pet(body, belly, eye_ring):
    return svg(256, 256,
               f'<ellipse cx="128" cy="150" rx="88" ry="80" fill="{body}" stroke="#222" '
               'stroke-width="6"/>'
               f'<polygon points="56,96 70,28 108,78" fill="{body}" stroke="#222" stroke-width="6" '
               'stroke-linejoin="round"/>'
               f'<polygon points="200,96 186,28 148,78" fill="{body}" stroke="#222" '
               'stroke-width="6" stroke-linejoin="round"/>'
               f'<ellipse cx="128" cy="182" rx="50" ry="38" fill="{belly}"/>'
               f'<circle cx="96" cy="130" r="18" fill="#fff" stroke="{eye_ring}" stroke-width="5"/>'
               f'<circle cx="160" cy="130" r="18" fill="#fff" stroke="{eye_ring}" stroke-width="5"/>'
               '<circle cx="100" cy="132" r="8" fill="#111"/><circle cx="156" cy="132" r="8" '
               'fill="#111"/>'
               '<path d="M112,166 Q128,178 144,166" fill="none" stroke="#222" stroke-width="5" '
               'stroke-linecap="round"/>')


def egg(shell, spots, outline, divine=False):
    back = divine_halo() if divine else ""
    shape = ("M128,26 C184,26 218,112 218,158 C218,212 178,240 128,240 "
             "C78,240 38,212 38,158 C38,112 72,26 128,26 Z")
    return svg(256, 256, back +
               '<ellipse cx="128" cy="244" rx="70" ry="9" fill="#000" opacity="0.3"/>'
               f'<path d="{shape}" fill="{shell}" stroke="{outline}" stroke-width="7"/>'
               # A zigzag band around the middle, where it will hatch.
               f'<path d="M44,150 L68,134 L92,152 L116,134 L140,152 L164,134 L188,152 L212,136" '
               f'fill="none" stroke="{spots}" stroke-width="9" stroke-linejoin="round" '
               'stroke-linecap="round"/>'
               f'<circle cx="122" cy="100" r="13" fill="{spots}" stroke="none"/>'
               f'<circle cx="166" cy="88" r="9" fill="{spots}" stroke="none"/>'
               f'<circle cx="150" cy="196" r="14" fill="{spots}" stroke="none"/>'
               f'<circle cx="92" cy="200" r="8" fill="{spots}" stroke="none"/>'
               '<ellipse cx="84" cy="82" rx="10" ry="20" fill="#ffffff" fill-opacity="0.6" '
               'stroke="none"/>')


def hero():
    return svg(320, 320,
               '<ellipse cx="160" cy="300" rx="90" ry="14" fill="#000" opacity="0.35"/>'
               '<rect x="104" y="150" width="112" height="118" rx="22" fill="#1e88e5" '
               'stroke="#0d2f57" stroke-width="6"/>'
               '<rect x="104" y="200" width="112" height="16" fill="#ffca28"/>'
               '<rect x="112" y="262" width="34" height="34" rx="8" fill="#5d4037"/>'
               '<rect x="174" y="262" width="34" height="34" rx="8" fill="#5d4037"/>'
               '<circle cx="160" cy="104" r="54" fill="#ffe0bd" stroke="#6d4c41" stroke-width="6"/>'
               '<path d="M104,96 Q112,40 160,42 Q208,40 216,96 L196,84 L160,62 L124,84 Z" '
               'fill="#5d4037"/>'
               '<circle cx="140" cy="110" r="7" fill="#222"/><circle cx="180" cy="110" r="7" '
               'fill="#222"/>'
               '<path d="M144,134 Q160,146 176,134" fill="none" stroke="#8d3b2b" stroke-width="5" '
               'stroke-linecap="round"/>'
               '<polygon points="262,40 274,52 222,200 208,194" fill="#e3eaf2" stroke="#5f6f80" '
               'stroke-width="5"/>'
               '<rect x="196" y="186" width="44" height="14" rx="5" fill="#ffb300" '
               'transform="rotate(20 218 193)"/>'
               '<circle cx="214" cy="214" r="16" fill="#ffe0bd" stroke="#6d4c41" stroke-width="5"/>'
               '<ellipse cx="92" cy="206" rx="36" ry="46" fill="#c62828" stroke="#5b0f0f" '
               'stroke-width="6"/>'
               '<polygon points="92,178 104,204 92,232 80,204" fill="#ffca28"/>')


def monster():
    return svg(320, 320,
               '<ellipse cx="160" cy="300" rx="100" ry="14" fill="#000" opacity="0.35"/>'
               '<path d="M50,280 Q40,120 160,96 Q280,120 270,280 Q240,262 215,284 Q188,262 160,'
               '286 Q132,262 105,284 Q80,262 50,280 Z" fill="#66bb6a" stroke="#1b5e20" '
               'stroke-width="8" stroke-linejoin="round"/>'
               '<circle cx="122" cy="176" r="26" fill="#fff" stroke="#1b5e20" stroke-width="5"/>'
               '<circle cx="198" cy="176" r="26" fill="#fff" stroke="#1b5e20" stroke-width="5"/>'
               '<circle cx="128" cy="182" r="11" fill="#111"/><circle cx="192" cy="182" r="11" '
               'fill="#111"/>'
               '<path d="M118,230 L136,218 L152,232 L168,218 L184,232 L202,218" fill="none" '
               'stroke="#1b5e20" stroke-width="6" stroke-linejoin="round"/>'
               '<ellipse cx="112" cy="132" rx="22" ry="10" fill="#a5d6a7" opacity="0.8"/>')


def boss():
    return svg(320, 320,
               '<ellipse cx="160" cy="304" rx="120" ry="14" fill="#000" opacity="0.4"/>'
               '<polygon points="84,96 60,20 120,80" fill="#efebe9" stroke="#3e2723" '
               'stroke-width="6" stroke-linejoin="round"/>'
               '<polygon points="236,96 260,20 200,80" fill="#efebe9" stroke="#3e2723" '
               'stroke-width="6" stroke-linejoin="round"/>'
               '<path d="M40,290 Q30,90 160,70 Q290,90 280,290 Z" fill="#8e24aa" stroke="#2a0636" '
               'stroke-width="8" stroke-linejoin="round"/>'
               '<polygon points="96,160 150,178 100,196" fill="#ffeb3b" stroke="#2a0636" '
               'stroke-width="5"/>'
               '<polygon points="224,160 170,178 220,196" fill="#ffeb3b" stroke="#2a0636" '
               'stroke-width="5"/>'
               '<path d="M92,236 Q160,284 228,236 Q160,256 92,236 Z" fill="#2a0636"/>'
               '<polygon points="112,242 122,262 132,246" fill="#fff"/>'
               '<polygon points="188,246 198,262 208,242" fill="#fff"/>'
               '<polygon points="110,70 130,30 150,62 160,22 170,62 190,30 210,70" fill="#ffc107" '
               'stroke="#6d4c00" stroke-width="5" stroke-linejoin="round"/>')


def battle_bg():
    hills = ('<path d="M0,560 Q180,430 360,520 Q540,400 720,500 Q900,420 1080,520 L1080,660 '
             'L0,660 Z" fill="#27375a"/>'
             '<path d="M0,640 Q240,560 480,630 Q720,560 1080,640 L1080,700 L0,700 Z" '
             'fill="#22314e"/>')
    stars = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff" opacity="0.7"/>'
                    for x, y, r in [(90, 80, 3), (240, 150, 2), (400, 60, 3), (560, 190, 2),
                                    (700, 90, 3), (860, 160, 2), (1000, 70, 3), (320, 260, 2),
                                    (780, 280, 2), (150, 300, 2), (960, 320, 2)])
    moon = '<circle cx="880" cy="150" r="64" fill="#fff4c2"/><circle cx="904" cy="134" r="56" fill="#243256"/>'
    path = ('<path d="M440,1000 Q520,800 540,680 Q560,800 640,1000 Z" fill="#5b4a33" '
            'opacity="0.6"/>')
    grass = "".join(f'<path d="M{x},{y} l8,-26 l8,26 Z" fill="#3f6b3a"/>'
                    for x, y in [(60, 760), (200, 840), (330, 740), (760, 770), (880, 860),
                                 (990, 750), (120, 930), (940, 960)])
    return svg(1080, 1000,
               '<rect width="1080" height="700" fill="#243256"/><rect y="380" width="1080" height="320" fill="#2d3d66"/>' + stars + moon + hills +
               '<rect y="660" width="1080" height="340" fill="#2b4a2a"/>' + path + grass)


def icon():
    return svg(256, 256,
               '<rect x="8" y="8" width="240" height="240" rx="48" fill="#f57c00" '
               'stroke="#5d2a00" stroke-width="8"/>'
               '<polygon points="60,200 72,212 200,70 188,58" fill="#eceff1" stroke="#37474f" '
               'stroke-width="6"/>'
               '<polygon points="196,200 184,212 56,70 68,58" fill="#eceff1" stroke="#37474f" '
               'stroke-width="6"/>'
               '<circle cx="128" cy="136" r="30" fill="#c62828" stroke="#5b0f0f" stroke-width="6"/>'
               '<circle cx="128" cy="136" r="12" fill="#ffcdd2"/>')


PICTURES = {
    "battle_bg.png": battle_bg(),
    "player.png": hero(),
    "monster.png": monster(),
    "boss.png": boss(),
    "items/scroll.png": scroll("#fff3d6", "#1e88e5", "D"),
    "items/reset_scroll.png": scroll("#e8f5e9", "#43a047", "R"),
    "items/stone.png": gem("#ffd54f", "#ffffff", "#8d6e00"),
    "items/strengthen_stone.png": gem("#64b5f6", "#e3f2fd", "#0d47a1"),
    "items/temper_stone.png": gem("#ef5350", "#ffcdd2", "#7f0000"),
    "items/wash_stone.png": gem("#ba68c8", "#f3e5f5", "#4a148c"),
    "items/egg_purple.png": egg("#ce93d8", "#7b1fa2", "#4a148c"),
    "items/egg_red.png": egg("#ef9a9a", "#c62828", "#7f0000"),
    "items/egg_gold.png": egg("#ffe082", "#ff8f00", "#8d6e00"),
    "items/egg_divine.png": egg("#f8bbd0", "#ffd600", "#ad1457", divine=True),
    "pets/pet_purple.png": pet("#9c27b0", "#e1bee7", "#4a148c"),
    "pets/pet_red.png": pet("#e53935", "#ffcdd2", "#7f0000"),
    "pets/pet_gold.png": pet("#ffb300", "#fff8e1", "#8d6e00"),
    "pets/pet_divine.png": pet("#f06292", "#fffde7", "#ffd600"),
}
for file, draw in [("weapon.png", weapon), ("armor.png", armor), ("shoes.png", shoes),
                   ("necklace.png", necklace)]:
    PICTURES["equipment/" + file] = equipment(draw, False)
    PICTURES["equipment/divine_" + file] = equipment(draw, True)


# The sizes a desktop's hicolor theme looks for, in pixels.
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def render(text, out, size=None):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(text)
        name = f.name
    try:
        args = ["convert", "-background", "none"]
        if size:
            # Drawn at (at least) the wanted size, then scaled down: small icons stay sharp.
            args += ["-density", str(72 * max(1, size / 256)), name, "-resize", f"{size}x{size}"]
        else:
            args += [name]
        subprocess.run(args + ["-strip", "PNG32:" + out], check=True)
    finally:
        os.unlink(name)


def draw_pictures():
    for rel, text in PICTURES.items():
        render(text, os.path.join(IMAGES, rel))
    render(icon(), os.path.join(ROOT, "assets", "icon.png"))
    print(f"wrote {len(PICTURES) + 1} pictures under {os.path.join(ROOT, 'assets')}")


def draw_icons():
    folder = os.path.join(ROOT, "assets", "icons")
    for size in ICON_SIZES:
        render(icon(), os.path.join(folder, f"{size}.png"), size)
    with open(os.path.join(folder, "scalable.svg"), "w") as f:
        f.write(icon() + "\n")
    print(f"wrote {len(ICON_SIZES)} icon sizes and scalable.svg under {folder}")


def main():
    what = sys.argv[1:] or ["pictures", "icons"]
    if any(w not in ("pictures", "icons") for w in what):
        print("usage: scripts/make_art.py [pictures|icons]", file=sys.stderr)
        return 2
    # The real ImageMagick, from Debian's packages (a machine may have only a stand-in).
    subprocess.run([os.path.join(ROOT, "scripts", "setup"), "--art"], check=True)
    if "pictures" in what:
        draw_pictures()
    if "icons" in what:
        draw_icons()
    return 0


if __name__ == "__main__":
    sys.exit(main())
