#!/bin/sh
# Checks that a trade plug-in's dynamic symbol table holds only its module
# and view classes: every defined symbol names one of the classes given.
#   check_exports.sh LIBRARY CLASS...   (e.g. corvex::CCorvex corvex::CCorvexView)
set -eu
lib=$1
shift
symbols=$(nm -D --defined-only -C "$lib" | sed 's/^[0-9a-fA-F]* *[A-Za-z] //')
status=0
count=0
printf '%s\n' "$symbols" | {
    while IFS= read -r symbol; do
        [ -n "$symbol" ] || continue
        case "$symbol" in
            # The linker's own markers of a shared object.
            _init|_fini|_edata|_end|__bss_start) continue ;;
        esac
        known=no
        for class in "$@"; do
            case "$symbol" in
                "$class::"*|*" $class"|*" $class::"*|*"for $class") known=yes ;;
            esac
        done
        if [ "$known" = no ]; then
            echo "unexpected export: $symbol"
            status=1
        fi
        count=$((count + 1))
    done
    for class in "$@"; do
        if ! printf '%s\n' "$symbols" | grep -q "$class::"; then
            echo "missing export of $class"
            status=1
        fi
    done
    echo "$count exports checked in $lib"
    exit $status
}
