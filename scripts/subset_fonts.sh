#!/usr/bin/env bash
# Makes the game's two faces (assets/fonts) from Debian's full DejaVu Sans (fonts-dejavu-core)
# with Debian's fonttools, keeping only the characters the game can show: every text of the
# game and its data is plain ASCII; player names on the boards may carry Latin letters with
# accents, typographic quotes and dashes. A character outside the set draws as the
# replacement mark, which is kept. The outlines, their hinting and the kerning pairs stay as
# they are, so the kept glyphs draw exactly as from the full faces.
#
# Run it again after a text gains a character outside the set (a test checks the data files).
set -euo pipefail
cd "$(dirname "$0")/.."

source_dir=${DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}
# Printable ASCII, Latin-1, Latin Extended-A, dashes, quotes, bullet, ellipsis, euro, U+FFFD.
characters="U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-2019,U+201C-201D,U+2022,U+2026,U+20AC,U+FFFD"

for face in DejaVuSans DejaVuSans-Bold; do
    # --legacy-kern keeps the 'kern' table the text measuring reads; the layout tables go
    # (glyphs are placed one by one); every name record stays (the licence asks for it).
    pyftsubset "$source_dir/$face.ttf" --unicodes="$characters" --legacy-kern \
        --layout-features='' --drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM \
        --name-IDs='*' --name-languages='*' --output-file="assets/fonts/$face.ttf"
done
ls -l assets/fonts/*.ttf
