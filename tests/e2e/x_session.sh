# Shared by the real-window tests: a private X server and waiting on the program's windows.
# Sourced; expects $work (a scratch folder) and, while the program runs, $app_pid.

fail() { echo "FAIL: $*" >&2; exit 1; }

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
  local window=$1 file=$2 previous="$work/previous-capture.png"
  shift 2
  rm -f "$previous"
  for _ in $(seq 50); do
    import -window "$window" "$@" "$file"
    if [ "$(identify -format %k "$file")" -gt 1 ] && [ -f "$previous" ] &&
      [ "$(compare -metric AE "$previous" "$file" null: 2>&1 || true)" = 0 ]; then
      return 0
    fi
    mv "$file" "$previous"
    sleep 0.1
  done
  fail "the window's picture did not settle"
}

make_pdf() { # path pages
  { printf '%%PDF-1.4\n1 0 obj <</Type /Pages /Count %d>> endobj\n' "$2"
    for i in $(seq "$2"); do printf '%d 0 obj <</Type /Page /Parent 1 0 R>> endobj\n' $((i + 1)); done
    printf '%%%%EOF\n'; } >"$1"
}
