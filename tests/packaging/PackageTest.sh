#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it into a scratch root, checks its
# layout and descriptions, and starts the installed program there with its folder
# read-only: the settings and the transducer database must go to the user's folder.
#   PackageTest.sh BUILD-DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
chmod 755 "$scratch"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libstdc++6; do
  [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

# Errors of Debian's package checker fail the test; its warnings are left to the reader.
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian"; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/w5 usr/lib/w5/w5 usr/bin/w5-cli usr/bin/w5-instrument usr/lib/w5/libw5rt.so.1 usr/lib/w5/DEMO.w5.dll usr/lib/w5/AFC.ini \
         usr/share/applications/ru.spow5.w5.desktop usr/share/icons/hicolor/scalable/apps/w5.svg \
         usr/share/metainfo/ru.spow5.w5.metainfo.xml usr/share/doc/w5/copyright \
         usr/share/man/man1/w5.1.gz usr/share/man/man1/w5-cli.1.gz usr/share/man/man1/w5-instrument.1.gz; do
  [ -e "$root/$f" ] || fail "missing in the package: $f"
done
[ "$(readlink "$root/usr/bin/w5")" = ../lib/w5/w5 ] || fail "usr/bin/w5 leads elsewhere"
frames=$(find "$root/usr/lib/w5/data" -type f | wc -l)
[ "$frames" -gt 0 ] || fail "no recorded frames"
grep -qx 'Exec="/usr/bin/w5"' "$root/usr/share/applications/ru.spow5.w5.desktop" || fail "desktop entry Exec"
appstreamcli validate --no-net "$root/usr/share/metainfo/ru.spow5.w5.metainfo.xml" >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "appstreamcli validate"; }

# The program folder read-only; as root, that needs another user.
chmod -R a-w "$root/usr/lib/w5"
home=$scratch/home
mkdir -p "$home"
run=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${run[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen "$root/usr/bin/w5" >"$scratch/w5.log" 2>&1 &
pid=$!
config=$home/.config/w5
for _ in $(seq 100); do
  [ -f "$config/AFC.ini" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$scratch/w5.log"; fail "the program ended by itself"; }
  sleep 0.1
done
[ -f "$config/AFC.ini" ] || fail "AFC.ini not seeded into $config"
cmp -s "$config/AFC.ini" "$root/usr/lib/w5/AFC.ini" || fail "the seeded AFC.ini differs from the sample"
sleep 1.5  # past the splash: the main window is up
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM"
wait "$pid" || { cat "$scratch/w5.log"; fail "the program's exit status"; }
pid=
[ -f "$config/OSC.ini" ] || { cat "$scratch/w5.log"; fail "OSC.ini not written to $config"; }
grep -q '^\[INIT\]' "$config/OSC.ini" || fail "OSC.ini holds no settings"
[ -z "$(find "$root/usr/lib/w5" -maxdepth 1 -name '*.ini' ! -name AFC.ini)" ] || fail "a file written into the program folder"
