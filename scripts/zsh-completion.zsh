#!/usr/bin/env zsh
# Prints what zsh's completion offers after a command line, as a person at a
# terminal would see it: a zsh in a pseudo-terminal with the completion
# functions of FOLDER, the line typed and Tab pressed.
#
#   zsh scripts/zsh-completion.zsh FOLDER 'tarnwick-cli scan --format '
#
# Nothing here sleeps for a fixed time: after each step the shell is asked to
# print a marker, and the output is read until the marker comes (at most
# LIMIT seconds, default 30). zsh reads what is typed in order, so the marker
# comes only after the completion has been shown.
zmodload zsh/zpty zsh/datetime || exit 2
folder=$1 line=$2 limit=${LIMIT:-30}
out=""

# Reads until MARKER comes; 1 when the time limit passes first. The echo of
# the command that prints it has quotes inside, so only the output matches.
await() {
  local marker=$1 chunk deadline=$(( EPOCHREALTIME + limit ))
  while (( EPOCHREALTIME < deadline )); do
    if zpty -rt shell chunk; then
      out+=$chunk
      [[ $out == *$marker* ]] && return 0
    else
      sleep 0.05
    fi
  done
  print -u2 "zsh-completion: no '$marker' from zsh within $limit s; it printed:"
  print -u2 -r -- "$out"
  return 1
}

zpty shell zsh -f -i
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D; PS1='> '; LISTMAX=1000"
# The quotes keep the echo of the command from being the marker itself.
zpty -w shell "print ZPTY''READY"
await ZPTYREADY || { zpty -d shell; exit 1; }
out=""
zpty -n -w shell "${line}"$'\t'
# Ctrl-U empties the line the completion left, then the marker.
zpty -w shell $'\x15'"print ZPTY''DONE"
await ZPTYDONE || { zpty -d shell; exit 1; }
zpty -d shell
# Without the terminal's escape sequences.
print -r -- "$out" | tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g'
