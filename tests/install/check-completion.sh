#!/usr/bin/env bash
# bash completion of brenvale-cli: the function is registered, and it completes commands, a
# command's options and the search names of the data folder, as a user's TAB would.
set -euo pipefail
source_dir=$1
cli_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$cli_dir:$PATH" XDG_CONFIG_HOME="$work/config" BRENVALE_HOME="$work/data"
mkdir -p "$work/data" "$work/other"
brenvale-cli new --name "Docs site" --url http://127.0.0.1:1/ >/dev/null
brenvale-cli new --name Dogs --url http://127.0.0.1:2/ >/dev/null
brenvale-cli --data-dir "$work/other" new --name Elsewhere --url http://127.0.0.1:3/ >/dev/null

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$source_dir/res/completion/brenvale-cli"
complete -p brenvale-cli | grep -q -- '-F _brenvale_cli' || { echo "brenvale-cli has no completion" >&2; exit 1; }

# complete LINE EXPECTED...: the candidates for the last word of LINE.
fails=0
check() {
    local line=$1
    shift
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _brenvale_cli brenvale-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got expected
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
    expected=$(printf '%s\n' "$@" | sort | paste -sd' ')
    if [ "$got" != "$expected" ]; then
        echo "'$line': got '$got', expected '$expected'" >&2
        fails=1
    fi
}
check "brenvale-cli cr" crawl
check "brenvale-cli se" searches
check "brenvale-cli --ver" --verbose --version
check "brenvale-cli crawl --th" --threads
check "brenvale-cli export --fi" --file --fields
check "brenvale-cli crawl Do" 'Docs\ site' Dogs
check "brenvale-cli crawl Dogs --compressed " on off
check "brenvale-cli crawl Dogs --outside c" check
check "brenvale-cli crawl --threads 4 Do" 'Docs\ site' Dogs
check "brenvale-cli --data-dir $work/other results " Elsewhere
exit $fails
