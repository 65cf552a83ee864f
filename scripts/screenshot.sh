#!/usr/bin/env bash
# Makes docs/screenshot.png: the editor's window with the sample database and its first cheat shown,
# on a virtual X display (Xvfb), so that it looks the same on every machine. Builds the editor when
# needed. Usage:
#   scripts/screenshot.sh [output.png]
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."
root=$PWD
output=${1:-docs/screenshot.png}
[[ $output = /* ]] || output=$root/$output

screenshot_packages=(xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core)

install_missing_tools() {
    local missing=()
    for package in "${screenshot_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Runs inside xvfb-run: starts the editor, waits for its window, grabs it and ends the editor.
grab_window() {
    local app_dir=$1
    "$app_dir/zam-editor" &
    local editor=$!
    local window=""
    for _ in $(seq 1 100); do
        window=$(xwininfo -root -tree 2>/dev/null | awk '/Cheat Database Editor/ { print $1; exit }')
        [ -n "$window" ] && break
        kill -0 "$editor" 2>/dev/null || { echo "The editor ended before its window showed." >&2; return 1; }
        sleep 0.2
    done
    if [ -z "$window" ]; then
        echo "The editor's window did not show." >&2
        kill "$editor"
        return 1
    fi
    # Loading the database and listing its games happen after the window first shows.
    sleep 3
    # From the find box to the first game and its first cheat, by keyboard as a user would, so that
    # the picture shows a cheat's fields and what its codes do.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 150 Tab Tab Down Tab Down
    sleep 1
    # No time stamps in the file, so an unchanged window gives an unchanged picture.
    import -window "$window" -strip -define png:exclude-chunks=date,time "$output"
    kill "$editor"
    wait "$editor" 2>/dev/null || true
}

if [ "${1:-}" = "--inside-xvfb" ]; then
    output=$3
    grab_window "$2"
    exit
fi

source scripts/setup.sh
zam_install_missing
install_missing_tools
cmake --preset release >/dev/null
cmake --build --preset release --target zam-editor

# A fresh application folder and settings: the sample database next to a copy of the executable
# (the editor looks for codelist.inf beside itself), and the disclaimer already seen.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/config/zam"
cp build/release/app/zam-editor "$work/app/"
cp examples/codelist.inf "$work/app/codelist.inf"
printf '[Settings]\nDisclaimer=false\n' >"$work/config/zam/zam-editor.conf"

mkdir -p "$(dirname "$output")"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR=1 \
    xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" "$script" --inside-xvfb "$work/app" "$output"
echo "Wrote $output"
