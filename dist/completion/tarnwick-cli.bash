# bash completion for tarnwick-cli: the commands, each command's options,
# the values of --format, the system's network cards for --interface and
# the subcommands of site.
_tarnwick_cli_cards() {
  # The cards requests can go out by: up, able to broadcast, not loopback
  # (the interface flags IFF_UP 0x1, IFF_BROADCAST 0x2, IFF_LOOPBACK 0x8).
  local card flags
  if [[ -d /sys/class/net ]]; then
    for card in /sys/class/net/*; do
      [[ -r $card/flags ]] || continue
      flags=$(<"$card/flags")
      (((flags & 0x3) == 0x3 && (flags & 0x8) == 0)) && printf '%s\n' "${card##*/}"
    done
  elif command -v ip >/dev/null 2>&1; then
    # "2: eth0: <BROADCAST,MULTICAST,UP,LOWER_UP> ..."
    ip -o link show up 2>/dev/null | while read -r _ card flags _; do
      [[ $flags == *BROADCAST* && $flags != *LOOPBACK* ]] && printf '%s\n' "${card%%[:@]*}"
    done
  fi
}

_tarnwick_cli() {
  local cur prev words cword
  _init_completion || return

  local common="--broadcast --port --listen-port --help"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      scan | set | listen | interfaces | apply | watch | site) command=${words[i]}; break ;;
    esac
  done

  case $prev in
    --format)
      case $command in
        scan | interfaces | site) COMPREPLY=($(compgen -W "table json csv" -- "$cur")) ;;
        watch) COMPREPLY=($(compgen -W "table json" -- "$cur")) ;;
        listen) COMPREPLY=($(compgen -W "table jsonl" -- "$cur")) ;;
      esac
      return
      ;;
    --interface)
      case $command in
        scan | set | apply | watch) COMPREPLY=($(compgen -W "$(_tarnwick_cli_cards)" -- "$cur")) ;;
      esac
      return
      ;;
    --password-file | --report)
      _filedir
      return
      ;;
    --report-pdf)
      _filedir pdf
      return
      ;;
    --site-file)
      _filedir tarnwick
      return
      ;;
    --broadcast | --port | --listen-port | --timeout | --scan-timeout | --duration | --interval | --for | \
      --ip | --mask | --gateway | --server-ip | --server-port | --site | --operator | --name | --mac | --since)
      # A value of the user's own: nothing to offer.
      return
      ;;
  esac

  case $command in
    "")
      COMPREPLY=($(compgen -W "scan set apply watch listen interfaces site --help --version" -- "$cur"))
      ;;
    scan)
      COMPREPLY=($(compgen -W "--timeout --format --site-file --operator --interface $common" -- "$cur"))
      ;;
    set)
      COMPREPLY=($(compgen -W "--dhcp --static --ip --mask --gateway --server-ip --server-port
        --password-file --timeout --scan-timeout --force --site-file --operator --interface $common" -- "$cur"))
      ;;
    watch)
      COMPREPLY=($(compgen -W "--interval --for --format --site-file --operator --interface $common" -- "$cur"))
      ;;
    listen)
      COMPREPLY=($(compgen -W "--duration --format $common" -- "$cur"))
      ;;
    interfaces)
      COMPREPLY=($(compgen -W "--format --help" -- "$cur"))
      ;;
    apply)
      # The plan file, then the options.
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--dry-run --report --report-pdf --site --skip-problems --only-failed --outside-networks
          --empty-password --password-file --site-file --operator --interface --timeout --scan-timeout $common" -- "$cur"))
      else
        _filedir csv
      fi
      ;;
    site)
      # The subcommand, then the site file (and the door list) or the
      # subcommand's options.
      local subcommand="" j
      for ((j = i + 1; j < cword; j++)); do
        [[ ${words[j]} =~ ^(create|import|show|journal|verify)$ ]] && subcommand=${words[j]} && break
      done
      local -A site_options=([create]="--name --operator --help" [import]="--operator --help"
        [show]="--format --help" [journal]="--format --mac --since --help" [verify]="--help")
      if [[ -z $subcommand ]]; then
        COMPREPLY=($(compgen -W "create import show journal verify --help --version" -- "$cur"))
      elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${site_options[$subcommand]}" -- "$cur"))
      elif [[ $subcommand == import && $((cword - j)) -ge 2 ]]; then
        _filedir csv
      else
        _filedir tarnwick
      fi
      ;;
  esac
} &&
  complete -F _tarnwick_cli tarnwick-cli
