#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program as a new user would on several desktops, each on its own virtual screen:
# openbox, metacity, fluxbox, no window manager, weston (Wayland, nested in the X server),
# Qt's scale factor 2 and a dark palette (qt6ct with its "darker" scheme). For each it takes a
# screenshot and checks from outside: the outer size, the whole client area on the screen with
# the bottom row of buttons drawn, the dial drawn, an imposed size undone, on openbox, metacity
# and fluxbox maximise and then full-screen requests in a row as another program sends them
# (REQUESTS of each, default 10), maximise and full-screen round trips (ROUND_TRIPS of each in
# turn, default 10) that leave the window's outer size and position as they were, and that
# "Выход" ends the program with exit code 0; then the run through the accessibility bus
# (accessible.sh).
# Usage: desktops.sh [--as-test] [BUILD_DIR]   (default: build; vilor3 is built there first)
# With --as-test, as CTest runs it: openbox, fluxbox where it is there, and weston where it and
# Qt's Wayland plugin are there (the window's own frame), with 2 requests in a row (the second is
# the one fluxbox kept) and 3 round trips of each, nothing installed or built, and exit code 77
# (skipped) where a tool or the program is missing.
# Prints the folder with the screenshots and the figures; exits non-zero if any check failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
as_test=
[ "${1:-}" = --as-test ] && { as_test=1; shift; }
build=$(realpath -m "${1:-$top/build}")

if [ -n "$as_test" ]; then
    source "$top/scripts/lib/desktop-lib.sh"
    need_tools xvfb-run xauth xwininfo xprop xdotool wmctrl convert import openbox
    [ -x "$build/app/vilor3" ] || { echo "SKIP: $build/app/vilor3 is not built"; exit 77; }
    export ROUND_TRIPS=3 REQUESTS=2
else
    # Only this script needs them, so they are installed here and not listed in packages.txt.
    bash "$top/scripts/deps.sh" xvfb xauth x11-utils xdotool wmctrl imagemagick openbox metacity \
        fluxbox weston qt6-wayland qt6ct
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" --target vilor3 -j2
    export ROUND_TRIPS=${ROUND_TRIPS:-10} REQUESTS=${REQUESTS:-10}
fi

shots=$(mktemp -d -t vilor3-desktops.XXXXXX)

# The dark palette: qt6ct's own "darker" scheme, in a configuration of its own.
config=$(mktemp -d)
mkdir -p "$config/qt6ct"
printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n' \
    >"$config/qt6ct/qt6ct.conf"

# A display number to start xvfb-run's search from: other programs on the machine may be
# starting virtual screens at the same time, and two searches from the same number can both
# take it.
free_display()
{
    echo $((100 + RANDOM % 900))
}
status=0
run()
{
    local desktop=$1 screen=$2
    shift 2
    env "$@" DESKTOP="$desktop" TOP="$top" BUILD="$build" SHOTS="$shots" \
        xvfb-run -a -n "$(free_display)" -s "-screen 0 ${screen}x24" bash "$top/scripts/session/desktop-session.sh" || status=1
}
if [ -n "$as_test" ]; then
    run openbox 1024x768
    # The window manager that deletes a window's state list where others empty it.
    if command -v fluxbox >/dev/null; then run fluxbox 1024x768; fi
    # The window's own frame, which only Wayland gives it.
    if command -v weston >/dev/null &&
        [ -e "$(qtpaths6 -query QT_INSTALL_PLUGINS 2>/dev/null)/platforms/libqwayland-generic.so" ]; then
        run weston 1100x800
    fi
else
    run openbox 1024x768
    run metacity 1024x768
    run fluxbox 1024x768
    run no-wm 1024x768
    run weston 1100x800
    run scale-2 1600x1200 QT_SCALE_FACTOR=2
    run dark 1024x768 DARK=1 QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config"
    # The speed buttons' and the About window's actions, as a screen reader reaches them.
    bash "$top/scripts/accessible.sh" "$build" || status=1
fi
rm -rf "$config"
echo "screenshots: $shots"
awk '{ printf "%-9s %3d checks, %d failed, %d round trips\n", $1, $2, $3, $4 }' "$shots/figures"
exit "$status"
