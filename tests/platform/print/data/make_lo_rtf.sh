#!/bin/sh
# Writes the RTF fixtures LibreOffice makes from the HTML below (Debian's libreoffice,
# headless): lists, nested tables, struck and raised text, Western and Polish letters.
# Run from this folder; the outputs (and LibreOffice's plain-text reading of the nested
# tables, tabele_lo.txt) are committed beside this script.
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/listy_lo.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body>
<p>Wstęp do listy.</p>
<ul><li>Pierwszy punkt</li><li>Drugi punkt<ul><li>Punkt zagnieżdżony</li></ul></li></ul>
<ol><li>Jeden</li><li>Dwa</li><li>Trzy</li></ol>
<p>Tekst <s>skreślony</s> i m<sup>2</sup> oraz H<sub>2</sub>O.</p>
</body></html>
HTML
cat > "$work/tabele_lo.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body>
<table border="1"><tr><td>Zewnętrzna A</td><td><table border="1"><tr><td>Wewn 1</td><td>Wewn 2</td></tr><tr><td>Wewn 3</td><td>Wewn 4</td></tr></table></td></tr>
<tr><td>Zewnętrzna C</td><td>Zewnętrzna D</td></tr></table>
<p>Po tabeli.</p>
</body></html>
HTML
cat > "$work/znaki_lo.html" <<'HTML'
<html><head><meta charset="utf-8"></head><body>
<p style="font-family:'Times New Roman'">‘Quoted’ and “double” – café, naïve, Müller; £5, €2 ™ œ Š</p>
<p lang="pl-PL" style="font-family:'Arial'">Zażółć gęślą jaźń „cudzysłów”</p>
</body></html>
HTML
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to "rtf:Rich Text Format" \
    --outdir . "$work/listy_lo.html" "$work/tabele_lo.html" "$work/znaki_lo.html"
# LibreOffice's own reading of the nested tables, as plain text, to compare ours with.
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to "txt:Text (encoded):UTF8" \
    --outdir . tabele_lo.rtf
