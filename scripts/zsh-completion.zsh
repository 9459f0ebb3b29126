#!/usr/bin/env zsh
# Prints what zsh's completion offers after a command line, as a person at a
# terminal would see it: a zsh in a pseudo-terminal with the completion
# functions of FOLDER, the line typed and Tab pressed.
#
#   zsh scripts/zsh-completion.zsh FOLDER 'tarnwick-cli scan --format '
zmodload zsh/zpty || exit 2
folder=$1 line=$2
zpty shell zsh -f -i
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D; PS1='> '; LISTMAX=1000"
sleep 0.5
zpty -w shell "${line}"$'\t'
sleep 1.5
out=""
while zpty -rt shell chunk; do out+=$chunk; done
zpty -d shell
# Without the terminal's escape sequences.
print -r -- "$out" | tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g'
