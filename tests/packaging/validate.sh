#!/bin/sh
# validate.sh TOOL ARG...: runs the validator TOOL; code 77 (skip) when the
# tool is not installed.
if ! command -v "$1" >/dev/null 2>&1; then
    echo "$1 is not installed (Debian: desktop-file-utils, appstream)"
    exit 77
fi
exec "$@"
