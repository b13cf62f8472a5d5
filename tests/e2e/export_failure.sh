#!/usr/bin/env bash
# An export that fails after its save dialog closed (a full disk), in the real program under a
# window manager: the failure report carries the main window's title, since that window is in
# the foreground again once the dialog has closed, and its frame opens centred in the working
# area as every other window's does. After Continue the window works on with its list unchanged.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

[ "$(id -u)" -eq 0 ] || fail "a full disk of its own needs root (to mount one)"

# A tiny disk, filled to the last block; outside the scratch folder, which goes before it is unmounted.
full=$(mktemp -d)
end_full_disk_session() {
  end_x_session
  umount --lazy "$full" 2>/dev/null || true
  rmdir "$full" 2>/dev/null || true
}
trap end_full_disk_session EXIT
mount -t tmpfs -o size=16k folvane-full "$full"
dd if=/dev/zero of="$full/filler" bs=4k >/dev/null 2>&1 || true
if printf x >"$full/probe" 2>/dev/null; then fail "the disk still takes a byte"; fi
rm -f "$full/probe"
[ "$(stat -f -c %a "$full")" -eq 0 ] || fail "the disk has $(stat -f -c %a "$full") blocks left"

start_x_server -screen 0 1600x1000x24
start_openbox_manager
read -r area_x area_y area_w area_h < <(working_area)

make_pdf "$work/one.pdf" 3
cd "$work"
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$program" >"$work/app.log" 2>&1 &
app_pid=$!
main_window=$(wait_for_window Folvane)
activate "$main_window"

echo "File > Add files, one typed name"
add_typed_files one.pdf

echo "Tools > Export onto the full disk"
focus "$main_window"
keys alt+t e
dialog=$(wait_for_window "Export CSV")
focus "$dialog"
type_text "$full/list.csv"
keys Return

# The report: a shown window of the program's other than the main window and the save dialog.
report_shown() {
  local id
  report=""
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
    [ "$id" != "$main_window" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" != "Export CSV" ] &&
      { report=$id; return 0; }
  done
  return 1
}
no_report() { ! report_shown; }
poll_until "$step_limit" report_shown || fail "no failure report appeared"
caption=$(xdotool getwindowname "$report")

# The frame's centre within a pixel of the working area's: twice each offset within 2.
frame_centred() {
  frame=$(managed_frame_geometry "$report")
  [ -n "$frame" ] || return 1
  local x y w h
  read -r x y w h <<<"$frame"
  local dx=$((2 * (x - area_x) + w - area_w)) dy=$((2 * (y - area_y) + h - area_h))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
frame=""
poll_until "$step_limit" frame_centred || placed_badly="the report's frame opened at '$frame' (x y width height) in a ${area_w}x$area_h working area"
echo "report '$caption', frame at '$frame'"
[ "$caption" = Folvane ] || fail "the report's caption is '$caption'"
[ -z "${placed_badly:-}" ] || fail "$placed_badly"

echo "Continue, then the window works on: the same list exported elsewhere"
focus "$report"
keys Return
poll_until "$step_limit" no_report || fail "the report stayed open after Continue"
! program_ended || fail "the program ended after Continue"
focus "$main_window"
export_list_to "$work/list.csv"
printf '"FileName","Pages","Path"\r\n"one.pdf","3","%s/one.pdf"\r\n' "$work" >"$work/expected.csv"
cmp -s "$work/expected.csv" "$work/list.csv" || { od -c "$work/list.csv" | head; fail "the list changed"; }
focus "$main_window"
keys alt+f e
wait_for_exit && code=0 || code=$?
[ "$code" -eq 0 ] || fail "File > Exit ended the program with code $code"
app_pid=""
echo "export failure: passed"
