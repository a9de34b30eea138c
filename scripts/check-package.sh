#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made: lintian, the menu entry and the
# software-centre page, the files it holds against install/expected-contents.txt and the files
# the build expects of every program it made (build-package/expected-program-files.txt: the
# executable, its lower-case link, both manual pages; for a private one the executable in the
# package's own folder and its manual page), and the programs as installed, unpacked into a
# scratch root: --version and --help, the manual pages, and the word folder that `playden` fills, which must keep a user's change across a second
# start and a reinstall.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
deb=$(ls build-package/playden_*_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error,warning "$deb"

echo "== contents"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1=$2=$3=$4=$5=""; sub(/^ +/, ""); sub(/^\./, ""); print }' | sort >"$scratch/contents"
programs=build-package/programs.txt  # every program the build made, one name a line
private=build-package/private-programs.txt  # those installed privately: "NAME manual-page"
[ -s "$programs" ] || fail "$programs lists no program: run scripts/package.sh"
[ -f "$private" ] || fail "$private is missing: run scripts/package.sh"
sort install/expected-contents.txt build-package/expected-program-files.txt >"$scratch/expected"
if ! diff -u "$scratch/expected" "$scratch/contents"; then
  fail "the package's files differ from install/expected-contents.txt and build-package/expected-program-files.txt"
fi

root=$scratch/root
dpkg -x "$deb" "$root"
games=$root/usr/games
libexec=$root/usr/libexec/playden
share=$root/usr/share

echo "== menu entry, software-centre page, icons"
desktop-file-validate "$share/applications/org.playden.Playden.desktop"
appstreamcli validate --no-net "$share/metainfo/org.playden.Playden.metainfo.xml"
icon_name=$(sed -n 's/^Icon=//p' "$share/applications/org.playden.Playden.desktop")
for started in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/org.playden.Playden.desktop"); do
  [ -x "$games/$started" ] || fail "the menu entry or one of its actions starts $started, which is not installed"
done
for action in edit-word-boxes edit-reading; do
  grep -q "^\[Desktop Action $action\]" "$share/applications/org.playden.Playden.desktop" || fail "no menu action $action"
done
for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$icon_name.png
  file "$icon" | grep -q "$size x $size, 8-bit/color RGBA" || fail "$icon is not a $size x $size RGBA picture"
done

echo "== the installed programs"
package_version=$(dpkg-deb -f "$deb" Version)
mapfile -t private_names < <(cut -d' ' -f1 "$private")
mapfile -t private_pages < <(cut -d' ' -f2 "$private" | sort -u)
mapfile -t names < <(grep -vxF -f <(printf '%s\n' "${private_names[@]}") "$programs")
lower_names=("${names[@],,}")
for program in playden playtune "${names[@]}" "${lower_names[@]}"; do
  version=$("$games/$program" --version)
  [[ $version == *"version $package_version" ]] || fail "$program --version said: $version"
  "$games/$program" --help | grep -q "usage" || fail "$program --help shows no usage"
done
for program in "${private_names[@]}"; do
  [ ! -e "$games/$program" ] || fail "$program is private, but installed in the games folder"
  version=$("$libexec/$program" --version)
  [[ $version == *"version $package_version" ]] || fail "$program --version said: $version"
  "$libexec/$program" --help | grep -q "usage" || fail "$program --help shows no usage"
done
for page in "${names[@]}" "${lower_names[@]}" "${private_pages[@]}"; do
  MANWIDTH=80 man -M "$share/man" 6 "$page" 2>/dev/null | grep -q "NAME" || fail "man 6 $page shows no page"
done
for command in "${lower_names[@]}"; do
  grep -q "<binary>$command</binary>" "$share/metainfo/org.playden.Playden.metainfo.xml" ||
    fail "the software-centre page does not say that the package provides $command"
done

echo "== the word folder"
home=$scratch/home
mkdir -p "$home"
words=$home/.local/share/playden/words
[ "$(HOME=$home XDG_DATA_HOME='' "$games/playden" --word-folder)" = "$words" ] || fail "the word folder is not $words"
[ "$(ls "$words" | wc -l)" -eq 8 ] || fail "the first start did not copy the 8 samples"
echo "my own words" >"$words/TILE1.WRD"
rm "$words/SAIL2.WRD"
HOME=$home "$games/playden" --word-folder >/dev/null
dpkg -x "$deb" "$root"  # a reinstall over the same root
HOME=$home "$games/playden" --word-folder >/dev/null
[ "$(cat "$words/TILE1.WRD")" = "my own words" ] || fail "a second start or a reinstall changed the user's TILE1.WRD"
cmp -s "$words/SAIL2.WRD" "$share/playden/words/SAIL2.WRD" || fail "a missing sample was not copied back"
[ "$(HOME=$home "$games/tileedit" --word-folder)" = "$words" ] || fail "tileedit does not start in the word folder"
echo "check-package: all held"
