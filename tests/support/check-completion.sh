#!/bin/bash
# The shell completions offer what tarnwick-cli takes: every command its
# --help names, and for each command every option its --help lists.
#   check-completion.sh TARNWICK-CLI COMPLETION-DIR
set -u
cli=$1 dir=$2
bash_file=$dir/tarnwick-cli.bash zsh_file=$dir/_tarnwick-cli
status=0
fail() { echo "FAIL: $*"; status=1; }

# A command's block of a completion file: from its "    NAME)" line to the
# ";;" that closes it, with the shared lists written out.
block() {
  awk -v name="$2" '$0 ~ "^    " name "\\)" {on = 1} on {print} on && /;;/ {exit}' "$1" |
    sed -e "s/\$common/--broadcast --port --listen-port --help --version/" -e "s/\$sending/--interface/" \
      -e "s/\$recording/--site-file --operator/"
}

# The commands of tarnwick-cli's list, as its --help shows them.
commands=$(LC_ALL=C "$cli" --help | awk '/^Commands:/ {on = 1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || fail "no commands in tarnwick-cli --help"
# bash: the words that tell which command is typed ("scan | set ...)
# command=..."), and what the first word offers (the block of "").
bash_known=$(grep -E 'command=\$\{words\[i\]\}' "$bash_file" | sed 's/).*//' | tr -d ' ' | tr '|' '\n')
bash_first=$(block "$bash_file" '""')
for command in $commands; do
  grep -qx -- "$command" <<<"$bash_known" || fail "bash completion does not tell the command $command when it is typed"
  grep -qE -- "[\" ]$command[ \"]" <<<"$bash_first" || fail "bash completion does not offer the command $command"
  grep -q "'$command:" "$zsh_file" || fail "zsh completion does not offer the command $command"
  options=$(LC_ALL=C "$cli" "$command" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
  [ -n "$options" ] || fail "no options in tarnwick-cli $command --help"
  bash_block=$(block "$bash_file" "$command")
  zsh_block=$(block "$zsh_file" "$command")
  for option in $options; do
    # --version ends every command alike; the completions offer it once, first.
    [ "$option" = --version ] && continue
    # The whole option: --for is not offered by --format.
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$bash_block" || fail "bash completion of $command does not offer $option"
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$zsh_block" || fail "zsh completion of $command does not offer $option"
  done
done
[ $status -eq 0 ] && echo "the completions offer every command and option of tarnwick-cli --help"
exit $status
