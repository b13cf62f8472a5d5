#!/usr/bin/env bash
# Starts the real program in a real X server and ends it as a session does: SIGTERM at log-off or
# shutdown, SIGHUP when the terminal goes, with the window up, with a modal box up and with the
# failure report up; each time the program ends as on closing its window, with exit code 0.
# Qt's own options on the command line change nothing.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# Screen 1 is narrower than the failure report would like to be.
start_x_server -screen 0 1280x1024x24 -screen 1 480x640x24
wide_screen=$DISPLAY.0
narrow_screen=$DISPLAY.1

start() { # executable, arguments...
  QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$@" >>"$work/app.log" 2>&1 &
  app_pid=$!
}

end_with() { # signal: the session's end, then exit code 0 (not 128 + the signal's number)
  local code
  kill "-$1" "$app_pid"
  wait_for_exit && code=0 || code=$?
  [ "$code" -eq 0 ] || fail "after SIG$1 the program ended with code $code"
}

top_strip() { # window id, file: the menu bar and toolbar as they look on screen
  capture_settled "$1" "$2" -crop 1050x49+0+0 +repage
}

export DISPLAY=$wide_screen
echo "no arguments: the window as it should look, then SIGTERM"
start "$program"
window=$(wait_for_window Folvane)
top_strip "$window" "$work/plain.png"
end_with TERM

printf '* { background-color: #ff0000; }\n' >"$work/red.qss"
signal=HUP
for options in "-reverse" "-style windows" "-stylesheet $work/red.qss" "-qwindowtitle Renamed" "-title Renamed"; do
  echo "folvane $options: the same window, then SIG$signal"
  # shellcheck disable=SC2086 # one word per option
  start "$program" $options
  window=$(wait_for_window Folvane)
  top_strip "$window" "$work/options.png"
  differing=$(compare -metric AE -fuzz 2% "$work/plain.png" "$work/options.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "with $options the window looks different ($differing pixels)"
  end_with "$signal"
  [ "$signal" = HUP ] && signal=TERM || signal=HUP
done

echo "the About box up, then SIGTERM"
start "$program"
window=$(wait_for_window Folvane)
focus "$window"
keys alt+h a
wait_for_window About >/dev/null
end_with TERM

echo "the failure report up while the window loads, from a folder with a very long name, then SIGHUP"
export DISPLAY=$narrow_screen
folder="$work/$(printf 'd%.0s' $(seq 240))"
mkdir "$folder"
cp "$program" "$folder/folvane"
start "$folder/folvane"
report=$(wait_for_window "Application Error")
eval "$(xdotool getwindowgeometry --shell "$report")"
# shellcheck disable=SC2153 # set by the eval
{ [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 480 ]; } || fail "the report is ${WIDTH} px wide at x = $X on a 480 px screen"
end_with HUP
xdotool search --onlyvisible --name '^Folvane$' >/dev/null 2>&1 && fail "the window was shown after the session ended"
echo "start and stop: passed"
