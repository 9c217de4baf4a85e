#!/usr/bin/env bash
# install_layout.sh BUILD HAS_PROGRAM "ICON_SIZES" EXAMPLE_FILE...
#
# Installs the build into a temporary root with `cmake --install` (prefix
# /usr, as the package has it) and checks the tree with check_tree.sh.
set -euo pipefail

build=$1
shift
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    exit 1
fi
rm "$root/install.log"
bash "$(dirname "$0")/check_tree.sh" "$root" "$@"
