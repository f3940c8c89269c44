#!/usr/bin/env bash
# An installation of the build into a temporary prefix, in the usual places, that then starts and
# renders: the installed velmino finds Data.cdf in share/velmino/ and unpacks it, registers the types
# and the thumbnailer, and the installed velmino-render and velmino-thumbnailer draw the sample card.
#   install_starts_and_renders.sh BUILD_DIR SAMPLE_CARD
set -euo pipefail
build="$1"
card="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/velmino bin/velmino-render bin/velmino-thumbnailer \
            share/velmino/Data.cdf share/velmino/help/index.html share/velmino/icons/Velmino.svg \
            share/applications/velmino.desktop share/mime/packages/velmino.xml \
            share/thumbnailers/velmino.thumbnailer share/icons/hicolor/scalable/apps/velmino.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmino-project.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmino-collage-template.svg; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
[ ! -e "$prefix/bin/Data.cdf" ] || fail "Data.cdf was installed beside the program"
grep -qx 'Exec=velmino-thumbnailer -s %s %i %o' "$prefix/share/thumbnailers/velmino.thumbnailer" ||
  fail "the installed thumbnailer entry has the wrong Exec"
grep -q '<glob pattern="\*.ctf"/>' "$prefix/share/mime/packages/velmino.xml" || fail "no MIME type for .ctf"

# A user of its own, and no display.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
       XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$card" "$work/card.vpf"

# Without its content library the program would stop at a message box: the time limit catches that.
timeout 300 "$prefix/bin/velmino" --quit-when-shown "$work/card.vpf" >/dev/null 2>&1 ||
  fail "the installed velmino did not start and show the card"
[ -f "$XDG_DATA_HOME/Tavrin Software/Velmino/Folder.son" ] || fail "the content library was not unpacked"
grep -q "TryExec=$prefix/bin/velmino-thumbnailer" "$XDG_DATA_HOME/thumbnailers/velmino.thumbnailer" ||
  fail "start-up did not register the installed thumbnailer"

"$prefix/bin/velmino-render" "$work/card.vpf" -o "$work/card.png" --sheet 0 >/dev/null ||
  fail "the installed velmino-render did not render the card"
"$prefix/bin/velmino-thumbnailer" -s 128 "$work/card.vpf" "$work/thumb.png" ||
  fail "the installed velmino-thumbnailer did not draw the card"
# WIDTH HEIGHT of a PNG file, from its header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG file"
  local bytes
  read -ra bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo $(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] )) \
       $(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))
}
read -r card_w card_h < <(png_size "$work/card.png")
read -r thumb_w thumb_h < <(png_size "$work/thumb.png")
[ "$(( thumb_w > thumb_h ? thumb_w : thumb_h ))" -eq 128 ] || fail "the thumbnail is $thumb_w x $thumb_h, not 128 on its longer side"
[ "$card_w" -gt 128 ] && [ "$card_h" -gt 128 ] || fail "the rendered card is only $card_w x $card_h"
echo "installed, started and rendered"
