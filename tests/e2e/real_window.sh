#!/usr/bin/env bash
# Starts the real program in a real X server and walks the main road through real input:
# add two files through the open dialog, export them through the save dialog, exit.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

start_x_server

echo "without its data folder: the failure report, then Quit"
mkdir "$work/bare"
cp "$program" "$work/bare/folvane"
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$work/bare/folvane" >"$work/bare.log" 2>&1 &
app_pid=$!
report=$(wait_for_window "Application Error")
focus "$report"
keys alt+q
wait_for_exit && code=0 || code=$?
[ "$code" -eq 0 ] || fail "Quit from the report ended with code $code"
xdotool search --onlyvisible --name '^Folvane$' >/dev/null 2>&1 && fail "the window was shown after Quit"

make_pdf "$work/first.pdf" 3
make_pdf "$work/second.pdf" 5

cd "$work"
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$program" --ignored-argument >"$work/app.log" 2>&1 &
app_pid=$!
main_window=$(wait_for_window Folvane)
size=$(xdotool getwindowgeometry "$main_window" | sed -n 's/.*Geometry: //p')
# 1050 x 447 scaled by the default font's average character (DejaVu Sans 9 pt here) against 7 x 15.
[ "$size" = "1111x416" ] || fail "the window opened at $size"
activate "$main_window"

# The window carries its icon, and the toolbar shows its pictures: its strip is not one flat colour.
# (Read whole before matching: under pipefail an early-exiting grep would fail the pipe.)
has_icon() { local props; props=$(xprop -id "$main_window" _NET_WM_ICON 2>/dev/null || true); [[ $props == *'_NET_WM_ICON(CARDINAL) = '* ]]; }
poll_until "$step_limit" has_icon || fail "the window has no icon"
capture_settled "$main_window" "$work/shot.png"
spread=$(convert "$work/shot.png" -crop 220x26+0+26 +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the toolbar shows no pictures (spread $spread)"

echo "Help > About: a utility window without an icon or a taskbar button"
keys alt+h a
about=$(wait_for_window About)
props=$(xprop -id "$about" 2>/dev/null || true)
[[ $props == *'_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY'* ]] || fail "the About box is no utility window"
[[ $props == *'_NET_WM_STATE_SKIP_TASKBAR'* ]] || fail "the About box asks for a taskbar button"
[[ $props != *'_NET_WM_ICON('* ]] || fail "the About box shows an icon"
focus "$about"
keys Return
poll_until "$step_limit" gone About || fail "the About box stayed open"
focus "$main_window"

echo "File > Add files, typing two names into the real dialog"
add_typed_files '"first.pdf" "second.pdf"'
focus "$main_window"

# The status strip, read off the screen once it shows the figures of the two files.
read_status() {
  capture_settled "$main_window" "$work/shot.png"
  convert "$work/shot.png" -gravity south -crop 0x24+0+0 +repage -resize 300% -colorspace Gray "$work/status.png"
  read_text_line "$work/status.png" | tr -d ' \n' | tr 'A-Z' 'a-z'
}
shows_two_files() { status=$(read_status); [[ $status == *numberoffiles:2*totalpages:8* ]]; }
poll_until 60 shows_two_files || fail "the status strip reads '$status'"

echo "Tools > Export into the real save dialog"
export_list_to "$work/list.csv"
printf '"FileName","Pages","Path"\r\n"first.pdf","3","%s/first.pdf"\r\n"second.pdf","5","%s/second.pdf"\r\n' \
  "$work" "$work" >"$work/expected.csv"
cmp -s "$work/expected.csv" "$work/list.csv" || { od -c "$work/list.csv" | head; fail "the exported list differs"; }

echo "File > Exit"
focus "$main_window"
keys alt+f e
wait_for_exit && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "Under a window manager, at the system font and at a large one: the frame centred, all of it on the screen to"
echo "the pixel, and the dialogs centred on it, the first Add Files dialog where every later one opens"
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
start_x_server -screen 0 1600x1000x24
start_openbox_manager
read -r _ _ area_w area_h < <(working_area)
# Centred to within the rounding of a fractional scale; whole to the pixel.
frame_centred_and_whole() { # x y width height
  local lx=$1 ty=$2 w=$3 h=$4
  local rx=$((area_w - lx - w)) by=$((area_h - ty - h))
  local dx=$((lx - rx)) dy=$((ty - by))
  ((lx >= 0 && ty >= 0 && rx >= 0 && by >= 0 && dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
# A dialog's frame centred on the main window's, with the same allowance, and whole.
frame_centred_on_main() { # x y width height
  local ox oy ow oh
  read -r ox oy ow oh <<<"$frame"
  local dx=$((2 * $1 + $3 - 2 * ox - ow)) dy=$((2 * $2 + $4 - 2 * oy - oh))
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4 && $1 >= 0 && $2 >= 0 && $1 + $3 <= area_w && $2 + $4 <= area_h))
}
dialog_placed_well() { # window id; reads its frame into $opened
  opened=$(managed_frame_geometry "$1")
  [ -n "$opened" ] && frame_centred_on_main $opened
}
near_each_other() { # "x y width height" of one frame and of another
  local ax ay bx by
  read -r ax ay _ <<<"$1"
  read -r bx by _ <<<"$2"
  ((ax - bx <= 2 && bx - ax <= 2 && ay - by <= 2 && by - ay <= 2))
}
frame_placed_well() { # reads the main window's frame into $frame
  frame=$(managed_frame_geometry "$main_window")
  [ -n "$frame" ] && frame_centred_and_whole $frame
}
for dpi in 96 144; do
  QT_FONT_DPI=$dpi QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  main_window=$(wait_for_window Folvane)
  frame=""
  poll_until "$step_limit" frame_placed_well ||
    fail "at $dpi dpi the frame opened at '$frame' (x y width height) in a ${area_w}x$area_h working area"
  activate "$main_window"
  first=""
  for use in first later; do
    keys alt+f a
    dialog=$(wait_for_window "Add Files")
    opened=""
    poll_until "$step_limit" dialog_placed_well "$dialog" ||
      fail "at $dpi dpi the $use Add Files dialog opened at '$opened' on the main frame at '$frame'"
    [ -n "$first" ] || first=$opened
    focus "$dialog"
    keys Escape
    poll_until "$step_limit" gone "Add Files" || fail "the open dialog stayed open"
    focus "$main_window"
  done
  near_each_other "$first" "$opened" || fail "at $dpi dpi the first Add Files dialog opened at '$first', a later one at '$opened'"
  keys alt+h a
  about=$(wait_for_window About)
  opened=""
  poll_until "$step_limit" dialog_placed_well "$about" ||
    fail "at $dpi dpi the About box opened at '$opened' on the main frame at '$frame'"
  focus "$about"
  keys Return
  poll_until "$step_limit" gone About || fail "the About box stayed open"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
done
app_pid=""
echo "real window: passed"
