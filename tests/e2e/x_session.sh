# Shared by the real-window tests: a private X server, real input, and waiting on the program's
# windows. Sourced; gives the test a scratch folder, $work, and ends what the test started there
# ($app_pid, the program while it runs; $xvfb_pid, the X server) when the test ends.

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
end_x_session() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_x_session EXIT

# A failure names what was awaited and shows every log the test kept in $work (the program's, the
# X server's, the window manager's): the scratch folder goes with the test.
fail() {
  echo "FAIL: $*" >&2
  show_logs
  exit 1
}

show_logs() {
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] || continue
    echo "--- $(basename "$log"):"
    cat "$log"
  done >&2
}

# The one way these tests wait: true as soon as `command...` holds, checked every tenth of a
# second; false once it has failed `tries` times.
poll_until() { # tries command...
  local tries=$1
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The limit, in tries of poll_until (a minute at the least), for anything the program, the X
# server or the window manager does in answer: a sanitized build on a busy machine gets there too.
# A limit, not a wait: when things go well it costs nothing. Checks that capture the screen take
# longer each, and give up after fewer tries.
step_limit=600
capture_limit=150

shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { ! shown "$1"; }
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# A private X server that answers on every screen before anything starts on it. The server picks
# a free display itself and names it once it listens, so parallel runs cannot take the same
# display. -noreset: otherwise it resets when its last client leaves, and a check's short
# connection that ends just as the program connects shuts the program out. A server that does
# not answer is replaced by a fresh one, a few times.
start_x_server() { # [Xvfb screen options, one 1280x1024 screen unless given]
  local screens=("$@")
  [ ${#screens[@]} -gt 0 ] || screens=(-screen 0 1280x1024x24)
  for _ in 1 2 3; do
    launch_x_server "${screens[@]}" && return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    echo "X server: $x_server_trouble; starting a fresh one" >&2
  done
  fail "no X server could be started: $x_server_trouble"
}

launch_x_server() { # screen options; sets $xvfb_pid, exports $DISPLAY; on failure $x_server_trouble
  local number
  rm -f "$work/display"
  Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll_until "$step_limit" display_named_or_server_ended
  if [ ! -s "$work/display" ]; then
    x_server_trouble="it ended before naming its display"
    kill -0 "$xvfb_pid" 2>/dev/null && x_server_trouble="it named no display"
    return 1
  fi
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
  for number in $(screen_numbers "$@"); do
    poll_until 50 screen_answers "$DISPLAY.$number" && continue
    x_server_trouble="$DISPLAY did not answer on screen $number"
    return 1
  done
}

display_named_or_server_ended() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
screen_answers() { xdpyinfo -display "$1" >/dev/null 2>&1; }

screen_numbers() { # Xvfb options -> the number of each -screen
  while [ $# -gt 0 ]; do
    [ "$1" = -screen ] && [ $# -gt 1 ] && { echo "$2"; shift; }
    shift
  done
}

# Real input. The program reads its input in the order the server delivers it, so a step only
# waits for what it needs to see, never for a while after a key.
focus() { # window id; on return the window has the keyboard focus
  poll_until "$step_limit" focus_given "$1" ||
    fail "the window '$(xdotool getwindowname "$1" 2>/dev/null || true)' ($1) did not take the keyboard focus"
}
focus_given() { xdotool windowfocus "$1" 2>/dev/null && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
keys() { xdotool key --delay 80 "$@"; }
type_text() { xdotool type --delay 20 "$1"; }

wait_for_window() { # name -> window id
  poll_until "$step_limit" window_shown_or_program_ended "$1" ||
    fail "no window '$1' appeared (the program is still running)"
  [ -n "$found_window" ] || fail "the program ended while waiting for '$1'"
  echo "$found_window"
}

window_shown_or_program_ended() { # name; the window's id in $found_window
  found_window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
  [ -n "$found_window" ] || program_ended
}

wait_for_exit() { # -> the program's exit code as this function's status
  poll_until "$step_limit" program_ended || fail "the program did not end"
  wait "$app_pid"
}

# File > Add files from the focused main window, the names typed into the open dialog; true once
# the dialog has taken them and closed.
add_typed_files() { # typed names
  keys alt+f a
  local dialog
  dialog=$(wait_for_window "Add Files")
  focus "$dialog"
  type_text "$1"
  # Enter once the dialog shows what was typed: a dialog still completing the name may take the
  # key for its completion.
  capture_settled "$dialog" "$work/typed.png"
  keys Return
  poll_until "$step_limit" gone "Add Files" || fail "the open dialog stayed open after '$1' was typed"
  ! program_ended || fail "the program ended after '$1' was typed"
}

# Tools > Export from the focused main window, the path typed into the save dialog; true once
# the file has been written.
export_list_to() { # path
  keys alt+t e
  local dialog
  dialog=$(wait_for_window "Export CSV")
  focus "$dialog"
  type_text "$1"
  keys Return
  poll_until "$step_limit" test -s "$1" || fail "nothing was exported"
}

# A window's picture once it has settled: two equal captures in a row, neither of one flat
# colour (a window not painted yet is), within a time limit.
capture_settled() { # window id, file, [options for import, e.g. a -crop]
  local window=$1 file=$2
  shift 2
  rm -f "$work/previous-capture.png"
  poll_until "$capture_limit" capture_matches_previous "$window" "$file" "$@" ||
    fail "the window's picture did not settle"
}

capture_matches_previous() { # window id, file, [options for import]
  local window=$1 file=$2 previous="$work/previous-capture.png"
  shift 2
  import -window "$window" "$@" "$file"
  if [ "$(identify -format %k "$file")" -gt 1 ] && [ -f "$previous" ] &&
    [ "$(compare -metric AE "$previous" "$file" null: 2>&1 || true)" = 0 ]; then
    return 0
  fi
  mv "$file" "$previous"
  return 1
}

# The one line of text in an image, read by tesseract with one thread: on a busy machine its
# OpenMP threads spin against each other, and one line takes minutes in place of seconds.
read_text_line() { # image
  OMP_THREAD_LIMIT=1 tesseract "$1" - --psm 7 2>/dev/null
}

# That something does not happen can only be watched for a while: true when `command...` stays
# false for half a second.
stays_false() { # command...
  ! poll_until 5 "$@"
}

make_pdf() { # path pages
  { printf '%%PDF-1.4\n1 0 obj <</Type /Pages /Count %d>> endobj\n' "$2"
    for i in $(seq "$2"); do printf '%d 0 obj <</Type /Page /Parent 1 0 R>> endobj\n' $((i + 1)); done
    printf '%%%%EOF\n'; } >"$1"
}

# A light window manager on the current display, for the checks that need window frames; it
# ends with its X server. Ready once it has announced itself on the root window and set the
# working area there, which it does a moment after the announcement.
manager_announced() {
  kill -0 "$openbox_pid" 2>/dev/null &&
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true) == *'window id #'* ]] &&
    [ -n "$(working_area)" ]
}

# "x y width height" of the working area that the window manager set; nothing before it has.
working_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null || true)
  [[ $area == *' = '* ]] || return 0
  echo "${area#*= }" | tr -d ',' | cut -d' ' -f1-4
}

manager_announced_or_ended() { manager_announced || ! kill -0 "$openbox_pid" 2>/dev/null; }

start_openbox_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  poll_until "$step_limit" manager_announced_or_ended || true
  manager_announced || fail "the window manager did not start, or set no working area"
}

# "x y width height" of a managed window's frame (the window and the manager's margins round
# it), in screen pixels; nothing while the manager has not framed the window yet.
managed_frame_geometry() { # window id
  local state extents info x y w h
  state=$(xprop -id "$1" WM_STATE 2>/dev/null || true)
  [[ $state == *'window state: Normal'* ]] || return 0
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
  [[ $extents == *' = '* ]] || return 0
  read -r l r t b < <(echo "${extents#*= }" | tr -d ',')
  info=$(xwininfo -id "$1" 2>/dev/null || true)
  x=$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$info")
  w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
  h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Captures a part of a window, again and again, until `predicate... CAPTURE` holds for the
# capture, up to the limit for captures (false then). The last capture stays in $work/window-part.png.
poll_window_part_until() { # window-id crop-geometry predicate...
  poll_until "$capture_limit" window_part_holds "$@"
}

window_part_holds() { # window-id crop-geometry predicate...
  local window=$1 part=$2
  shift 2
  import -window "$window" "$work/window-whole.png" 2>/dev/null &&
    convert "$work/window-whole.png" -crop "$part" +repage "$work/window-part.png" 2>/dev/null &&
    "$@" "$work/window-part.png"
}
