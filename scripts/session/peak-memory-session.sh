#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The runs of peak-memory.sh, on the virtual screen that it starts: under openbox, the program
# from BUILD once in each of the folders of dial files in WORK (declared, accepted, linked,
# shipped) under /usr/bin/time, its figures in WORK/SET.time; an error box is taken up with OK,
# and a run that "Выход" does not end is noted in WORK/unended.
set -u
unset QT_QPA_PLATFORM
# shellcheck source=scripts/lib/desktop-lib.sh
source "$TOP/scripts/lib/desktop-lib.sh"
start_window_manager openbox
for set in declared accepted linked shipped; do
    (cd "$WORK/$set" && exec /usr/bin/time -v -o "$WORK/$set.time" "$BUILD/app/vilor3") \
        >/dev/null 2>&1 &
    program=$!
    # Takes up the error box while start-up waits on it: the window under the application's
    # title that is not the 400 x 300 splash.
    for _ in $(seq 1 40); do
        xdotool search --name '^Демонстрация работы ВИЛОР-3$' >/dev/null 2>&1 && break
        for box in $(xdotool search --onlyvisible --name '^Vilor3$' 2>/dev/null); do
            xwininfo -id "$box" | grep -q 'Width: 400$' && continue
            echo "$set: an error box opened; OK pressed"
            xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
            sleep 0.5
        done
        sleep 0.25
    done
    if ! find_main_window win ox oy 2 || ! exit_by_button "$program" code; then
        echo "$set: the program did not end on Выход"
        echo "$set" >>"$WORK/unended"
        kill "$program" 2>/dev/null
        wait "$program" || true
    fi
done
