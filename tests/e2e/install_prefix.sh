#!/usr/bin/env bash
# cmake --install into a scratch prefix: the launcher script, the program, the Data folder, the desktop entry
# with its PNG icon and the AppStream description land in their places, and the desktop entry's command
# starts the game on its installed data (unseen, on SDL's offscreen driver).
#   install_prefix.sh <build folder>
set -u
build=$(realpath "$1")
source "$(dirname "$0")/game_session.sh"
prefix="$scratch/prefix"
fail() {
    echo "$1"
    cat install.log game.log 2>/dev/null | tail -40
    exit 1
}
cmake --install "$build" --prefix "$prefix" >install.log 2>&1 || fail "cmake --install failed"
for file in bin/vexmoor libexec/vexmoor/vexmoor; do
    [ -x "$prefix/$file" ] || fail "$file is not an installed program"
done
for file in share/vexmoor/Data/Scripts/lang4.qln share/vexmoor/Data/Audio/music/title.ogg \
    share/applications/org.tessaverde.Vexmoor.desktop share/icons/hicolor/256x256/apps/vexmoor.png \
    share/metainfo/org.tessaverde.Vexmoor.metainfo.xml; do
    [ -s "$prefix/$file" ] || fail "$file is missing"
done
[ -e "$prefix/share/vexmoor/Data/Desktop" ] && fail "the icon's source folder went into the game's data"

# The icon: a PNG of 256 x 256 (its signature, then the IHDR's width and height).
icon="$prefix/share/icons/hicolor/256x256/apps/vexmoor.png"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is no PNG"
[ "$(head -c 24 "$icon" | tail -c 8 | od -An -tx1 | tr -d ' \n')" = 0000010000000100 ] || fail "the icon is not 256 x 256"

desktop="$prefix/share/applications/org.tessaverde.Vexmoor.desktop"
for line in "Type=Application" "Name=Vexmoor" "Exec=vexmoor" "Icon=vexmoor" "Categories=Game;StrategyGame;"; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks '$line'"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
fi
metainfo="$prefix/share/metainfo/org.tessaverde.Vexmoor.metainfo.xml"
grep -qF '<launchable type="desktop-id">org.tessaverde.Vexmoor.desktop</launchable>' "$metainfo" || fail "no launchable"
grep -qE '<release version="[0-9]+\.[0-9]+\.[0-9]+"' "$metainfo" || fail "the release has no version"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" >validate.log 2>&1 ||
        grep -q "Validation was successful" validate.log || { cat validate.log; fail "appstreamcli refused the description"; }
fi

# The desktop entry's command, found on the PATH as a desktop would, starts the game from anywhere.
command=$(sed -n 's/^Exec=//p' "$desktop")
"$prefix/bin/vexmoor" --version | grep -qE '^vexmoor [0-9]' || fail "the installed launcher does not answer --version"
mkdir -p elsewhere runtime
export XDG_RUNTIME_DIR="$scratch/runtime" SDL_AUDIODRIVER=dummy PATH="$prefix/bin:$PATH"
(cd elsewhere && exec $command) >game.log 2>&1 &
pid=$!
wait_for_startup game.log || fail "the installed game did not start"
stop_game
status=$?
[ $status -eq 0 ] || fail "the installed game ended with $status"
grep -q "Qorn: Application initialized." game.log || fail "the installed game's application did not start"
exit 0
