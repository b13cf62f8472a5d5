#!/usr/bin/env bash
# Under a desktop's platform theme, GTK's as on a GNOME desktop and the desktop portal's as in a
# sandbox, the real program still opens its own file dialogs: Add Files takes a typed name and
# then a selection of the whole listing made with a real click and Ctrl+A (the folder in it left
# out, a name with quotes taken whole), and Export writes what was added.
# theme_dialogs.sh PROGRAM [THEME]: without a theme, once under each of the two.
set -euo pipefail
program=$(realpath "$1")
theme=${2:-}
# Each run on a session bus of its own, as a desktop has one: the portal's theme talks to the
# desktop through it, and no run may reach the desktop of the user running the tests.
if [ -z "$theme" ]; then
  for theme in gtk3 xdgdesktopportal; do dbus-run-session -- bash "${BASH_SOURCE[0]}" "$program" "$theme"; done
  exit 0
fi
echo "under the platform theme '$theme'"
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

start_x_server

# The theme and the dialogs keep their settings under the home folder: a private one.
mkdir -p "$work/home" "$work/pdfs/inner"
pdfs="$work/pdfs"
make_pdf "$pdfs/one.pdf" 1
make_pdf "$pdfs/Two.PDF" 2
make_pdf "$pdfs/\"both\".pdf" 3
make_pdf "$pdfs/-dash.pdf" 4

cd "$pdfs"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=$theme \
  "$program" >"$work/app.log" 2>&1 &
app_pid=$!
main_window=$(wait_for_window Folvane)
# Qt goes on without a theme it cannot load: the test judges only a theme that is in the program.
grep -q "/platformthemes/libq$theme\.so\$" "/proc/$app_pid/maps" ||
  fail "the platform theme '$theme' is not loaded: no libq$theme.so in the program"
activate "$main_window"

open_add_files() {
  focus "$main_window"
  keys alt+f a
  dialog=$(wait_for_window "Add Files")
  focus "$dialog"
}

closed_or_fail() { # window name, what was done
  poll_until "$step_limit" gone "$1" || fail "the dialog '$1' stayed open after $2"
  ! program_ended || fail "the program ended after $2"
}

echo "Add Files, a typed name"
focus "$main_window"
add_typed_files one.pdf

echo "Add Files, a click into the listing and Ctrl+A"
open_add_files
read -r width height < <(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
# The listing fills the middle of the dialog, right of the places; its rows start at its top.
xdotool mousemove --window "$dialog" $((width * 6 / 10)) $((height * 6 / 10)) click 1
keys ctrl+a alt+o
closed_or_fail "Add Files" "Ctrl+A"

echo "Export, a typed path"
focus "$main_window"
export_list_to "$work/list.csv"

# A quote inside a field is written twice.
row() { local name=${1//\"/\"\"}; printf '"%s","%s","%s/%s"\r\n' "$name" "$2" "$pdfs" "$name"; }
{ printf '"FileName","Pages","Path"\r\n'; row one.pdf 1; } >"$work/expected-head.csv"
{ row one.pdf 1; row Two.PDF 2; row '"both".pdf' 3; row -dash.pdf 4; } | sort >"$work/expected-all.csv"
head -c "$(stat -c %s "$work/expected-head.csv")" "$work/list.csv" | cmp -s - "$work/expected-head.csv" ||
  { od -c "$work/list.csv" | head -20; fail "the typed name was not added first, alone"; }
tail -n +3 "$work/list.csv" | sort | cmp -s - "$work/expected-all.csv" ||
  { od -c "$work/list.csv" | head -40; fail "Ctrl+A did not add every listed file, and only files"; }
echo "theme dialogs under '$theme': passed"
