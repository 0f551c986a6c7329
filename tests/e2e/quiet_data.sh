#!/usr/bin/env bash
# Sourced by end-to-end checks: the built data folder linked into a scratch folder, with a start-up script that shows nothing
# (not even the menus).
#   quiet_data_folder <built Data folder> <Data folder to make>
quiet_data_folder() {
    local data=$1 target=$2 entry
    mkdir -p "$target/scripts"
    for entry in "$data"/*; do
        [ "$(basename "$entry")" = scripts ] || ln -s "$entry" "$target/"
    done
    for entry in "$data"/scripts/*; do
        [ "$(basename "$entry")" = init.qsc ] || ln -s "$entry" "$target/scripts/"
    done
    printf 'root\r\nMenuHidden 1\r\n' >"$target/scripts/init.qsc"
}
