#!/usr/bin/env bash
# Both manual pages format without a warning, and brenvale-cli's describes every command the
# program lists, with its exit statuses, files, environment and examples.
set -euo pipefail
build_dir=$1
cli=$2
fail() { echo "check-manuals: $*" >&2; exit 1; }
for page in brenvale-cli brenvale; do
    file="$build_dir/man/$page.1"
    [ -f "$file" ] || fail "$file was not made"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man -l $file failed"
    [ -z "$warnings" ] || fail "$file: $warnings"
done
text=$(MANWIDTH=200 man -l "$build_dir/man/brenvale-cli.1" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION COMMANDS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    grep -q "^$section" <<<"$text" || fail "brenvale-cli.1 has no $section section"
done
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands in brenvale-cli --help"
for command in $commands; do
    grep -q "^   $command\$" <<<"$text" || fail "brenvale-cli.1 does not describe the command $command"
    for option in $("$cli" "$command" --help | sed -n 's/^  \(-[a-z], \)\{0,1\}\(--[a-z-]*\).*/\2/p'); do
        grep -q -- "$option" <<<"$text" || fail "brenvale-cli.1 does not name $command's option $option"
    done
done
