#!/usr/bin/env bash
# Usage: unknown-options.sh sv2-weapons|sv2-demo-install TOOL
#
# Runs a command-line tool with options it does not know and with --help, each run in an empty
# folder that is also HOME, TMPDIR and the current folder. An unknown option must print the usage
# to standard error, say which option it was, exit 2 and leave the folder empty (a tool that took
# "--help" for a folder name would create it there); --help and -h print the usage to standard
# output and exit 0.
set -uo pipefail

kind=${1:?usage: unknown-options.sh sv2-weapons|sv2-demo-install TOOL}
tool=${2:?usage: unknown-options.sh sv2-weapons|sv2-demo-install TOOL}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/sv2-cli-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset SV2_GAME_DIR SV2_USER_DIR WINEPREFIX SV2_DEBUG_LOG

failures=0
runs=0

fail() {
    echo "FAIL: $kind $*" >&2
    failures=$((failures + 1))
}

# run EXPECTED_EXIT WORD_IN_MESSAGE ARGS... : runs the tool with ARGS in a fresh empty folder.
# Exit 2 expects standard error to hold "usage:", "unknown option" and WORD_IN_MESSAGE and standard
# output to be empty; exit 0 expects "usage:" on standard output and nothing on standard error.
run() {
    local expected=$1 word=$2
    shift 2
    runs=$((runs + 1))
    local folder="$scratch/run$runs"
    mkdir "$folder"
    local code=0
    (cd "$folder" && HOME="$folder" TMPDIR="$folder" "$tool" "$@" >"$scratch/out" 2>"$scratch/err") || code=$?
    local what="$*"
    if [ "$code" -ne "$expected" ]; then
        fail "$what: exit $code, expected $expected (stderr: $(head -c 300 "$scratch/err"))"
    fi
    if [ "$expected" -eq 2 ]; then
        grep -q 'usage:' "$scratch/err" || fail "$what: no usage on standard error"
        grep -q 'unknown option' "$scratch/err" || fail "$what: standard error does not say 'unknown option'"
        grep -qF -- "$word" "$scratch/err" || fail "$what: standard error does not name $word"
        [ -s "$scratch/out" ] && fail "$what: wrote to standard output: $(head -c 200 "$scratch/out")"
    else
        grep -q 'usage:' "$scratch/out" || fail "$what: no usage on standard output"
        [ -s "$scratch/err" ] && fail "$what: wrote to standard error: $(head -c 200 "$scratch/err")"
    fi
    local left
    left=$(cd "$folder" && find . -mindepth 1 | head -5 | tr '\n' ' ')
    [ -n "$left" ] && fail "$what: created $left"
    rm -rf "$folder"
}

case "$kind" in
sv2-weapons)
    # Unknown options before, among and after the words each command knows, including words that
    # the command would otherwise take for a file or folder to write.
    cases=(
        "--bogus"
        "-x"
        "dump --bogus"
        "dump weapons.dat --bogus"
        "dump - weapons.dat"
        "convert --bogus in.dat out.ini"
        "convert in.dat out.ini --bogus"
        "convert in.dat -x --both"
        "catalog --bogus"
        "catalog list --bogus"
        "catalog list A.CAT --bogus"
        "catalog list A.CAT --listing out.txt --bogus"
        "catalog extract --bogus A.CAT"
        "catalog extract A.CAT --bogus"
        "catalog extract A.CAT NAME -o out.bin --bogus"
        "catalog extract A.CAT --all -o out --bogus"
        "catalog build --bogus file.ini"
        "catalog build OUT.CAT --bogus file.ini"
        "catalog build OUT.CAT --version 2 -x file.ini"
        "saved-games --bogus"
        "saved-games --game-dir game --bogus"
        "mod --bogus"
        "mod list --bogus"
        "mod list Game --bogus"
        "mod list Game --json --user-dir user -x"
    )
    for c in "${cases[@]}"; do
        read -r -a words <<<"$c"
        bad=
        for w in "${words[@]}"; do
            case "$w" in --bogus | -x | -) bad=$w ;; esac
        done
        run 2 "'$bad'" "${words[@]}"
    done
    help_cases=(
        "--help" "-h"
        "dump --help" "dump -h"
        "convert --help" "convert -h"
        "catalog --help" "catalog list --help" "catalog extract A.CAT -h" "catalog build OUT.CAT --help"
        "saved-games --help" "saved-games -h"
        "mod --help" "mod list --help" "mod list Game -h"
    )
    for c in "${help_cases[@]}"; do
        read -r -a words <<<"$c"
        run 0 "" "${words[@]}"
    done
    # Every command the tool lists, including ones added later, refuses an unknown option and
    # answers --help.
    commands=$("$tool" --help | awk '/^commands:/ { listed = 1; next } listed && NF { print $1 }')
    [ -n "$commands" ] || fail "--help lists no commands"
    for command in $commands; do
        run 2 "'--no-such-option'" "$command" --no-such-option
        run 0 "" "$command" --help
    done
    ;;
sv2-demo-install)
    run 2 "'--bogus'" --bogus
    run 2 "'-x'" -x
    run 2 "'--bogus'" demo --bogus
    run 2 "'--has-gamee'" --has-gamee
    run 0 "" --help
    run 0 "" -h
    # --weapons N adds a mod of N generated weapon folders; a count that is no number from 1 on is
    # refused before anything is written.
    runs=$((runs + 1))
    folder="$scratch/run$runs"
    mkdir "$folder"
    if ! (cd "$folder" && HOME="$folder" TMPDIR="$folder" "$tool" --weapons 3 demo >/dev/null 2>"$scratch/err"); then
        fail "--weapons 3 demo: failed ($(head -c 300 "$scratch/err"))"
    elif [ "$(ls "$folder/demo/user/Keldrake/Foxtrot Armada/Objects/Weapons" | wc -l)" -ne 3 ]; then
        fail "--weapons 3 demo: not three weapon folders"
    fi
    for args in "--weapons 0" "--weapons x" "--weapons -1" "--weapons 2 --saved-games 0" \
        "--weapons 2 --saved-games 1000" "--saved-games 2"; do
        read -r -a words <<<"$args"
        runs=$((runs + 1))
        folder="$scratch/run$runs"
        mkdir "$folder"
        code=0
        (cd "$folder" && HOME="$folder" TMPDIR="$folder" "$tool" "${words[@]}" demo >/dev/null 2>&1) || code=$?
        [ "$code" -eq 2 ] || fail "$args demo: exit $code, expected 2"
        [ -z "$(ls -A "$folder")" ] || fail "$args demo: wrote into the folder"
    done
    # --saved-games M: M numbered saved games, each with the N generated weapon folders.
    runs=$((runs + 1))
    folder="$scratch/run$runs"
    mkdir "$folder"
    if ! (cd "$folder" && HOME="$folder" TMPDIR="$folder" "$tool" --saved-games 3 --weapons 2 demo >/dev/null 2>"$scratch/err"); then
        fail "--saved-games 3 --weapons 2 demo: failed ($(head -c 300 "$scratch/err"))"
    else
        keldrake="$folder/demo/user/Keldrake"
        [ ! -e "$keldrake/Foxtrot Armada" ] || fail "--saved-games 3: unnumbered Foxtrot Armada written"
        for n in 01 02 03; do
            [ "$(ls "$keldrake/Foxtrot Armada $n/Objects/Weapons" 2>/dev/null | wc -l)" -eq 2 ] ||
                fail "--saved-games 3: Foxtrot Armada $n has not two weapon folders"
        done
        [ ! -e "$keldrake/Foxtrot Armada 04" ] || fail "--saved-games 3: a fourth saved game written"
    fi
    ;;
*)
    echo "unknown-options.sh: unknown tool kind $kind" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures of the checks over $runs runs failed" >&2
    exit 1
fi
echo "$runs runs of $kind: unknown options refused, help shown"
