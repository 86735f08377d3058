# The first start: the window shows the program's icon; after the title, the name entry
# asks for a name; "Ann" typed and Enter bring the main menu greeting Ann; closing the window
# saves her, and the next start greets her again without asking.
source "$(dirname "${BASH_SOURCE[0]}")/game_steps.sh"

# The welcome sign greets someone and has come to rest: its letters fade in after the
# menu's buttons show.
greeting_settled() { greeting_shown "$1" && settled_in 125x45+28+261 "$1"; }

start first
# The icon as the window system lists it, its size first. sed reads the whole listing:
# head would leave xprop writing into a closed pipe, which fails the run.
icon=$(xprop -id "$window" _NET_WM_ICON | sed -n 1p)
[[ "$icon" == *"Icon (64 x 64)"* ]] || fail "the window has no 64 x 64 icon: $icon"
wait_for first_name_entry panel_shown || fail "the name entry never appeared"
[ ! -e "$profiles" ] || fail "profiles.dat exists before a name was given"
enter_name "Ann"
park_pointer
wait_for first_menu menu_buttons_shown || fail "the main menu's buttons never came back"
wait_for first_menu greeting_settled || fail "the main menu greets nobody"
! panel_shown first_menu || fail "the name entry is still open"
grep -q "Ann" "$profiles" || fail "Ann was not saved"
stop first

start second
park_pointer
wait_for second_menu menu_buttons_shown || fail "the main menu's buttons never appeared on the second start"
wait_for second_menu greeting_settled || fail "the second start's main menu greets nobody"
! panel_shown second_menu || fail "the second start asked for a name again"
crop() { convert "$SHOTS/$1.png" -crop 125x45+140+325 +repage "$WORK/$1_welcome.png"; }
crop first_menu
crop second_menu
[ "$(compare -metric AE "$WORK/first_menu_welcome.png" "$WORK/second_menu_welcome.png" null: 2>&1)" = 0 ] ||
  fail "the second start's greeting differs from the first"
stop second
