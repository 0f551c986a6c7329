#!/usr/bin/env bash
# Checks that no source folder includes a header of a folder above it in the engine's layering.
set -u
root=$1
layers=(platform base script sound scene graphics ui engine game editor app)
# The engine's one geometry type is header-only and touches no OS, so the platform layer may use it.
allowed='"base/(cVector|cMatrix)\.h"'
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
    folder=${layers[$i]}
    [ -d "$root/$folder" ] || continue
    for ((j = i + 1; j < ${#layers[@]}; j++)); do
        higher=${layers[$j]}
        hits=$(grep -rnE "^\s*#\s*include\s*\"$higher/" "$root/$folder" --include='*.h' --include='*.cpp' 2>/dev/null)
        if [ "$folder" = platform ]; then
            hits=$(printf '%s' "$hits" | grep -vE "#\s*include\s*$allowed" || true)
        fi
        if [ -n "$hits" ]; then
            echo "$folder/ includes $higher/:"
            echo "$hits"
            status=1
        fi
    done
done

# Inside game/: the world, the bugs, the other entities, the mission and progress form the game's core and
# know nothing of the screens; the in-game interface (game/ui) knows nothing of the menus (game/menu). Only
# the game module and the world at the top of game/ build the screens.
game_core=(bugs entities mission progress)
for folder in "${game_core[@]}" ui; do
    [ -d "$root/game/$folder" ] || continue
    higher='game/(ui|menu)/'
    [ "$folder" = ui ] && higher='game/menu/'
    hits=$(grep -rnE "^\s*#\s*include\s*\"$higher" "$root/game/$folder" --include='*.h' --include='*.cpp' 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "game/$folder/ includes a higher part of game/:"
        echo "$hits"
        status=1
    fi
done
exit $status
