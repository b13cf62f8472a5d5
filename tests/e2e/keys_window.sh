#!/usr/bin/env bash
# Keys that only the platform turns into events, pressed for real on the real program in a real
# X server: Shift+F10 opens the grid's context menu as the menu key does, F10 puts the menu bar
# into keyboard mode as Alt does, and A steps on between the context menu's two A items.
# Every check starts the program afresh and runs whatever the others gave; all failures are listed.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# A stand-in for the desktop's opener: the program's launches land in a file.
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

start_program() {
  (cd "$work" && exec env PATH="$work/bin:$PATH" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$program") >"$work/app.log" 2>&1 &
  app_pid=$!
  main_window=$(wait_for_window Folvane)
  xdotool mousemove 0 0 # the pointer rests outside the window, where it highlights nothing
  activate "$main_window"
}

stop_program() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

popups() { # the program's menus: shown windows that the window manager may not place
  local id info
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
    info=$(xwininfo -id "$id" 2>/dev/null || true)
    [[ $info == *'Override Redirect State: yes'* ]] && echo "$id"
  done
  return 0
}

popup_shown() { [ -n "$(popups)" ]; }
no_popup() { ! popup_shown; }

wait_for_popup() { # what -> window id
  poll_until "$step_limit" popup_shown || fail "$1 opened no menu"
  popups | head -1
}

wait_for_no_popup() {
  poll_until "$step_limit" no_popup || fail "a menu stayed open"
}

top_left() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }

launches_made() { [ "$(wc -l <"$work/opened" 2>/dev/null || echo 0)" -ge "$1" ]; }

last_opened() { # waits for the launch number $1 and names its file
  poll_until "$step_limit" launches_made "$1" || fail "nothing was opened"
  basename "$(sed -n "$1p" "$work/opened")"
}

# Three rows through the real open dialog; the first is then the one selected row.
add_three_files() {
  add_typed_files '"one.pdf" "two.pdf" "three.pdf"'
  focus "$main_window"
}

check_shift_f10() {
  start_program
  add_three_files
  keys Menu
  by_menu_key=$(top_left "$(wait_for_popup "the menu key")")
  keys Escape
  wait_for_no_popup

  keys shift+F10
  menu=$(wait_for_popup "Shift+F10")
  at=$(top_left "$menu")
  [ "$at" = "$by_menu_key" ] || fail "Shift+F10 opened the menu at $at, the menu key at $by_menu_key"
  read -r wx wy < <(top_left "$main_window" | tr ',' ' ')
  read -r mx my < <(echo "$at" | tr ',' ' ')
  ((mx > wx + 350 && mx < wx + 700 && my > wy + 150 && my < wy + 300)) ||
    fail "the menu opened at $at, not at the grid's centre (window at $wx,$wy)"
  keys o # "&Open Selected PDF", chosen from the keyboard
  [ "$(last_opened 1)" = one.pdf ] || fail "the menu's O opened $(last_opened 1)"
}

check_f10() {
  start_program
  keys F10 F10 h # in and out again: H reaches the grid, which ignores it
  stays_false popup_shown || fail "a second F10 left the menu bar in keyboard mode"
  keys F10 h a # the access keys of Help and About, without Alt
  box=$(wait_for_window About)
  focus "$box"
  keys Return
}

# The menu bar's strip of titles, and where a capture of it differs from the one taken first.
bar_part=400x16+0+2
differing_pixels() { compare -metric AE "$work/bar-before.png" "$1" null: 2>&1 || true; }
difference_box() { # -> "left right" of the differing columns
  convert "$work/bar-before.png" "$1" -compose difference -composite -threshold 0 -format '%@' info: |
    sed 's/^\([0-9]*\)x[0-9]*+\([0-9]*\)+.*/\2 \1/' | awk '{ print $1, $1 + $2 - 1 }'
}
looks_as_before() { [ "$(differing_pixels "$1")" = 0 ]; }
highlighted() { [ "$(differing_pixels "$1")" != 0 ]; }
highlighted_right_of() { # column capture
  local left
  highlighted "$2" && read -r left _ < <(difference_box "$2") && ((left > $1))
}

check_keyboard_mode_seen() {
  start_program
  capture_settled "$main_window" "$work/window-whole.png"
  convert "$work/window-whole.png" -crop "$bar_part" +repage "$work/bar-before.png"
  for enter_leave in "F10 F10" "F10 Escape" "alt alt"; do
    read -r enter leave <<<"$enter_leave"
    keys "$enter"
    poll_window_part_until "$main_window" "$bar_part" highlighted ||
      fail "$enter left the menu bar looking as before"
    read -r file_left file_right < <(difference_box "$work/window-part.png")
    ((file_left < 20)) || fail "$enter highlighted columns $file_left to $file_right, not \"File\""
    keys Right
    poll_window_part_until "$main_window" "$bar_part" highlighted_right_of "$file_right" ||
      fail "Right did not move the highlight on from \"File\" (columns $file_left to $file_right)"
    keys "$leave"
    poll_window_part_until "$main_window" "$bar_part" looks_as_before ||
      fail "after $enter and $leave the menu bar does not look as before"
  done
}

check_access_key_a() {
  start_program
  add_three_files
  keys Menu
  wait_for_popup "the menu key" >/dev/null
  keys Down Down Down a Return # from "&Go to File Location" on to "Select &All"
  wait_for_no_popup
  stays_false shown "Add Files" || fail "A went back to \"&Add files\" instead of on to \"Select &All\""
  keys Menu
  wait_for_popup "the menu key" >/dev/null
  keys o # opens the row selected last, which after Select All is the lowest
  [ "$(last_opened 1)" = three.pdf ] || fail "after A and Enter the selection opened $(last_opened 1)"

  keys Menu
  wait_for_popup "the menu key" >/dev/null
  keys Down Down Down a a Return # past "Select &All" round to "&Add files"
  wait_for_window "Add Files" >/dev/null
  keys Escape
}

start_x_server
make_pdf "$work/one.pdf" 1
make_pdf "$work/two.pdf" 2
make_pdf "$work/three.pdf" 3

failed=()
for check in check_shift_f10 check_f10 check_keyboard_mode_seen check_access_key_a; do
  echo "${check#check_}"
  rm -f "$work/opened"
  set +e
  (set -e; trap stop_program EXIT; "$check")
  code=$?
  set -e
  [ "$code" -eq 0 ] || failed+=("${check#check_}")
done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
echo "keys window: passed"
