# Shared by the real-window tests: a private X server and waiting on the program's windows.
# Sourced; expects $work (a scratch folder) and, while the program runs, $app_pid.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The one way these tests wait: true as soon as `command...` holds, checked every tenth of a
# second; false once it has failed `tries` times.
poll_until() { # tries command...
  local tries=$1
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
gone() { ! shown "$1"; }

# The server picks a free display itself and names it once it is ready, so parallel runs of
# these tests cannot take the same display.
start_x_server() { # [Xvfb screen options, one 1280x1024 screen unless given]
  local screens=("$@")
  [ ${#screens[@]} -gt 0 ] || screens=(-screen 0 1280x1024x24)
  Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && { export DISPLAY=":$(head -1 "$work/display")"; return 0; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/xvfb.log" >&2
  fail "no X server could be started"
}

wait_for_window() { # name -> window id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no window '$1' appeared"
}

wait_for_exit() { # -> the program's exit code as this function's status
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; return $?; }
    sleep 0.1
  done
  fail "the program did not end"
}

# A window's picture once it has settled: two equal captures in a row, neither of one flat
# colour (a window not painted yet is), within a time limit.
capture_settled() { # window id, file, [options for import, e.g. a -crop]
  local window=$1 file=$2
  shift 2
  rm -f "$work/previous-capture.png"
  poll_until 50 capture_matches_previous "$window" "$file" "$@" || fail "the window's picture did not settle"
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
# ends with its X server. Ready once it has announced itself on the root window.
manager_announced() {
  kill -0 "$openbox_pid" 2>/dev/null &&
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true) == *'window id #'* ]]
}

start_openbox_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  poll_until 100 manager_announced && return 0
  cat "$work/openbox.log" >&2
  fail "the window manager did not start"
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
# capture (5 s at most; false then). The last capture stays in $work/window-part.png.
poll_window_part_until() { # window-id crop-geometry predicate...
  poll_until 50 window_part_holds "$@"
}

window_part_holds() { # window-id crop-geometry predicate...
  local window=$1 part=$2
  shift 2
  import -window "$window" "$work/window-whole.png" 2>/dev/null &&
    convert "$work/window-whole.png" -crop "$part" +repage "$work/window-part.png" 2>/dev/null &&
    "$@" "$work/window-part.png"
}
