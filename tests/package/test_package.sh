#!/usr/bin/env bash
# The Debian package, as a player's machine would get it, without a network or a desktop:
# builds it (scripts/package, which also runs lintian and the desktop and AppStream
# checkers), unpacks it into a scratch root, checks that every file the metadata names is
# where it says and that the licences are stated, then starts the unpacked game offscreen
# for a few seconds with a scratch data folder and checks that it found its pictures and
# its icon and wrote its save. When it built the package itself, it makes it once more and
# checks that both have the same bytes.
#   tests/package/test_package.sh [PACKAGE.deb]   (default: build one)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

built=0
if [ $# -ge 1 ]; then
  deb="$1"
else
  deb="$("$root/scripts/package" | tail -n 1)" || { echo "package: building failed" >&2; exit 1; }
  built=1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
sys="$scratch/root"
dpkg-deb -x "$deb" "$sys" || { echo "package: cannot unpack $deb" >&2; exit 1; }

passed=0
failed=0
check() {  # check WHAT COMMAND...: one line per check, the failures say what was wrong
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what" >&2
  fi
}
is_file() { [ -f "$sys$1" ]; }
is_exec() { [ -f "$sys$1" ] && [ -x "$sys$1" ]; }
png_size() { file -b "$sys$1" | grep -q "PNG image data, $2 x $2,"; }
field() { dpkg-deb -f "$deb" "$1"; }
xml_all() { grep -o "<$1>[^<]*</$1>" "$2" | sed -e "s|<$1>||" -e "s|</$1>||"; }
desktop_key() { sed -n "s/^$1=//p" "$2" | head -n 1; }
not_in_file() { ! grep -qF -- "$1" "$2"; }

# ---- the metadata names its files ----
metainfo="$(ls "$sys"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)"
check "one AppStream metainfo file in /usr/share/metainfo" test -n "$metainfo"
id="$(xml_all id "$metainfo" | head -n 1)"
check "the metainfo file is named after its id '$id'" \
  test "$metainfo" = "$sys/usr/share/metainfo/$id.metainfo.xml"
launchable="$(grep -o '<launchable type="desktop-id">[^<]*' "$metainfo" | sed 's/.*>//')"
desktop="$sys/usr/share/applications/$launchable"
check "the launchable menu entry $launchable is installed" test -f "$desktop"
check "the menu entry is called 挂机勇者" test "$(desktop_key Name "$desktop")" = "挂机勇者"
check "the menu entry sits in Game;RolePlaying;" \
  test "$(desktop_key Categories "$desktop")" = "Game;RolePlaying;"
exec_path="$(desktop_key Exec "$desktop" | cut -d' ' -f1)"
check "the menu entry's command $exec_path is installed and runs" is_exec "$exec_path"
icon="$(desktop_key Icon "$desktop")"
for size in 16 22 24 32 48 64 128 256 512; do
  check "the $icon icon is drawn at ${size}x${size}" \
    png_size "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" "$size"
done
check "the $icon icon is there scalable" is_file "/usr/share/icons/hicolor/scalable/apps/$icon.svg"
for bin in $(xml_all binary "$metainfo"); do
  check "the program $bin is where the menu entry's is" is_exec "$(dirname "$exec_path")/$bin"
  check "the program $bin has a manual page" is_file "/usr/share/man/man6/$bin.6.gz"
done
for rel in $(cd "$root/assets" && find images -type f -name '*.png' | sort); do
  check "the picture $rel is in the data folder" is_file "/usr/share/idle-hero/$rel"
done
for rel in $(cd "$root/assets" && find sounds -type f -name '*.wav' | sort); do
  check "the sound $rel is in the data folder" is_file "/usr/share/idle-hero/$rel"
done
check "copyright and changelog are in the documentation folder" \
  is_file /usr/share/doc/idle-hero/copyright
check "the changelog is compressed" is_file /usr/share/doc/idle-hero/changelog.gz
version="$(field Version)"
check "the metainfo's release is the package's version $version" \
  grep -q "<release version=\"$version\"" "$metainfo"
depends="$(field Depends)"
for dep in fonts-noto-cjk fonts-noto-color-emoji hicolor-icon-theme libqt6widgets6 libqt6multimedia6 libc6; do
  check "Depends names $dep" grep -q "\b$dep\b" <<<"$depends"
done
# Nothing outside the places above: a stray file would be one the metadata does not know.
strays="$(cd "$sys" && find . -type f | grep -v -E '^\./usr/(games/idle-(hero|sim)|share/(applications|metainfo|icons/hicolor|man/man6|doc/idle-hero|idle-hero)/)')"
check "no file outside the game's places${strays:+: $strays}" test -z "$strays"

# ---- the licences ----
# The copyright file is Debian's machine-readable one: the code under the GPL (version 3 or
# later), the pictures and the icon under CC-BY-SA-4.0, the metainfo under CC0-1.0; the
# metainfo says so in SPDX, and LICENSE at the top of the sources is the GPL's full text.
copyright="$sys/usr/share/doc/idle-hero/copyright"
licence_for() {  # licence_for PATH: the License of the last Files paragraph matching PATH
  local - path="$1" files="" found="" line pattern
  set -f
  while IFS= read -r line; do
    case "$line" in
      "Files: "*) files="${line#Files: }" ;;
      "License: "*)
        for pattern in $files; do
          # shellcheck disable=SC2053  # the pattern is a glob: * matches a / too
          [[ "$path" == $pattern ]] && found="${line#License: }"
        done
        files="" ;;
    esac
  done <"$copyright"
  echo "$found"
}
check "the copyright file is machine-readable (DEP-5)" \
  test "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
for rel in src/app/main.cpp src/core/Game.cpp scripts/make_art.py scripts/make_sounds.py CMakeLists.txt; do
  check "the copyright puts $rel under GPL-3+ (was '$(licence_for "$rel")')" \
    test "$(licence_for "$rel")" = GPL-3+
done
for rel in $(cd "$root" && find assets docs -type f \( -name '*.png' -o -name '*.svg' -o -name '*.wav' \) | sort); do
  check "the copyright puts $rel under CC-BY-SA-4.0" test "$(licence_for "$rel")" = CC-BY-SA-4.0
done
check "the copyright puts the metainfo under CC0-1.0" \
  test "$(licence_for packaging/idle-hero.metainfo.xml.in)" = CC0-1.0
for licence in GPL-3+ CC-BY-SA-4.0 CC0-1.0; do
  # A stand-alone License paragraph: the name alone on its line, the text below it.
  check "the copyright spells out $licence" \
    awk -v l="License: $licence" '$0 == l { getline; ok = /^ ./ } END { exit !ok }' "$copyright"
done
check "the copyright points to Debian's copy of the GPL" \
  grep -qF '"/usr/share/common-licenses/GPL-3"' "$copyright"
check "the metainfo names the project's licences in SPDX" \
  test "$(xml_all project_license "$metainfo")" = "GPL-3.0-or-later AND CC-BY-SA-4.0"
check "the metainfo names its own licence, CC0-1.0" \
  test "$(xml_all metadata_license "$metainfo")" = CC0-1.0
check "LICENSE is the GPL's full text, version 3" \
  grep -q -x ' *Version 3, 29 June 2007' "$root/LICENSE"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  check "LICENSE is word for word Debian's GPL-3" cmp -s "$root/LICENSE" /usr/share/common-licenses/GPL-3
fi

# ---- who made it, and where it lives ----
# Whatever the packager set, the control file, the changelog, the copyright and the
# metainfo say the same; unset, there is no home page anywhere.
maintainer="$(field Maintainer)"
check "the changelog's signature is the Maintainer $maintainer" \
  sh -c 'gzip -dc "$1" | grep -qF -- " -- $2  "' - "$sys/usr/share/doc/idle-hero/changelog.gz" "$maintainer"
check "the copyright's Upstream-Contact is the Maintainer" \
  grep -qxF "Upstream-Contact: $maintainer" "$copyright"
homepage="$(field Homepage)"
meta_home="$(grep -o '<url type="homepage">[^<]*' "$metainfo" | sed 's/.*>//')"
check "the metainfo's home page is the package's ('$meta_home', '$homepage')" \
  test "$meta_home" = "$homepage"
source_line="$(sed -n 's/^Source: //p' "$copyright")"
check "the copyright's Source is the home page ('$source_line')" test "$source_line" = "$homepage"

# ---- the unpacked programs answer on their command lines ----
game="$sys$exec_path"
check "idle-hero --version prints $version" test "$("$game" --version)" = "idle-hero $version"
"$game" --no-such-option >/dev/null 2>"$scratch/usage"
status=$?
check "an unknown option ends with status 2" test "$status" -eq 2
check "an unknown option shows the usage line" grep -q '^usage: idle-hero' "$scratch/usage"
check "idle-sim --version prints $version" \
  test "$("$(dirname "$game")/idle-sim" --version)" = "idle-sim $version"

# ---- the menu entry's command plays, offscreen, from the unpacked data folder ----
# The scratch root stands for /usr (XDG_DATA_DIRS); HOME and XDG_DATA_HOME point into the
# scratch folder, so no real save or per-user picture is read or written.
mkdir -p "$scratch/home" "$scratch/save"
chmod 700 "$scratch/home"
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_DATA_DIRS="$sys/usr/share" \
  XDG_RUNTIME_DIR="$scratch/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$game" --data-dir "$scratch/save" --frame-stats 3 >"$scratch/out" 2>"$scratch/err"
status=$?
check "the game ran and closed with status 0 (was $status)" test "$status" -eq 0
check "the game took its pictures from the installed data folder" \
  grep -qF "[ImageManager] 图片目录: $sys/usr/share/idle-hero" "$scratch/out"
loaded="$(sed -n 's/^pictures: \([0-9]*\) loaded, \([0-9]*\) missing.*/\1 \2/p' "$scratch/out")"
check "the fight's pictures loaded, none missing (loaded, missing: ${loaded:-none})" \
  awk -v l="${loaded% *}" -v m="${loaded#* }" 'BEGIN { exit !(l >= 3 && m == 0) }'
sounds="$(sed -n 's/^sounds: \([0-9]*\) loaded, \([0-9]*\) missing.*/\1 \2/p' "$scratch/out")"
wavs="$(find "$root/assets/sounds" -name '*.wav' | wc -l)"
check "the $wavs sound effects loaded from the data folder (loaded, missing: ${sounds:-none})" \
  test "${sounds:-none}" = "$wavs 0"
# Offscreen there is no icon theme: the icon comes from the installed data folder then.
check "the window has its icon" grep -q -E 'window icon: (icon theme|picture folder)$' "$scratch/out"
check "the game wrote its save in the scratch data folder" \
  grep -q '"save_version":7' "$scratch/save/save_data.json"
check "nothing was saved in the per-user data folder" \
  test ! -e "$scratch/home/.local/share/idle-hero/save_data.json"

# Measuring frames without --data-dir plays in a throw-away folder: no save appears in the
# per-user data folder. A data folder that cannot be made is refused with status 2.
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_DATA_DIRS="$sys/usr/share" \
  XDG_RUNTIME_DIR="$scratch/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$game" --frame-stats 1 >/dev/null 2>&1
check "--frame-stats alone leaves the per-user data folder without a save" \
  test ! -e "$scratch/home/.local/share/idle-hero/save_data.json"
XDG_RUNTIME_DIR="$scratch/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$game" --data-dir "$scratch/usage/below" >/dev/null 2>&1
status=$?
check "a data folder that cannot be made ends with status 2 (was $status)" test "$status" -eq 2

# ---- a plain install under a prefix of one's own plays too ----
# cmake --install of the Release build folder (when it is there, as in scripts/test): the
# game under PREFIX/bin finds PREFIX/share/idle-hero though XDG_DATA_DIRS does not name it.
release="$root/build/release"
if [ -x "$release/idle-hero" ]; then
  prefix="$scratch/prefix"
  bindir="$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$release/CMakeCache.txt")"
  cmake --install "$release" --prefix "$prefix" >/dev/null
  check "cmake --install puts the programs in PREFIX/$bindir" \
    test -x "$prefix/$bindir/idle-hero" -a -x "$prefix/$bindir/idle-sim"
  XDG_DATA_HOME="$scratch/home/.local/share" XDG_DATA_DIRS="$scratch/nowhere" \
    XDG_RUNTIME_DIR="$scratch/home" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$prefix/$bindir/idle-hero" --frame-stats 1 >"$scratch/prefix.out" 2>&1
  check "the game under a prefix takes its pictures from PREFIX/share/idle-hero" \
    grep -qF "[ImageManager] 图片目录: $prefix/share/idle-hero" "$scratch/prefix.out"
fi

# ---- the same commit gives the same package ----
# Made again a moment later, from files with new time stamps, under another time zone and
# umask: every byte the same. Every member carries the commit's time, in sorted order, and
# no program names the folder it was built in.
if [ "$built" = 1 ]; then
  epoch="$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)"
  if [ -n "$epoch" ]; then
    listing="$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time)"
    stamps="$(awk '{ print $4 " " $5 }' <<<"$listing" | sort -u)"
    check "every file in the package carries the commit's time (${stamps//$'\n'/, })" \
      test "$stamps" = "$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')"
  fi
  names="$(dpkg-deb --fsys-tarfile "$deb" | tar -t)"
  check "the package's files are in sorted order" test "$names" = "$(LC_ALL=C sort <<<"$names")"
  check "the package's members are debian-binary, control, data" \
    test "$(ar t "$deb" | sed 's/\.tar.*//' | tr '\n' ' ')" = "debian-binary control data "
  for bin in idle-hero idle-sim; do
    check "$bin does not name the build folder $root" not_in_file "$root" "$release/$bin"
  done
  cp "$deb" "$scratch/first.deb"
  sleep 1
  touch "$release/idle-hero" "$release/idle-sim" "$release"/packaging/*
  again="$(umask 0002 && TZ=Asia/Shanghai "$root/scripts/package" --unchecked | tail -n 1)"
  check "the package made again has the same bytes" cmp "$scratch/first.deb" "$again"
fi

if [ "$failed" -gt 0 ]; then
  echo "--- game output ---" >&2
  cat "$scratch/out" "$scratch/err" >&2
fi
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
