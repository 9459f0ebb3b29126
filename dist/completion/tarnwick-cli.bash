# bash completion for tarnwick-cli: the commands, each command's options,
# and the values of --format.
_tarnwick_cli() {
  local cur prev words cword
  _init_completion || return

  local common="--broadcast --port --listen-port --help"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      scan | set | listen | apply) command=${words[i]}; break ;;
    esac
  done

  case $prev in
    --format)
      case $command in
        scan) COMPREPLY=($(compgen -W "table json csv" -- "$cur")) ;;
        listen) COMPREPLY=($(compgen -W "table jsonl" -- "$cur")) ;;
      esac
      return
      ;;
    --password-file | --report)
      _filedir
      return
      ;;
    --broadcast | --port | --listen-port | --timeout | --scan-timeout | --duration | \
      --ip | --mask | --gateway | --server-ip | --server-port)
      # A value of the user's own: nothing to offer.
      return
      ;;
  esac

  case $command in
    "")
      COMPREPLY=($(compgen -W "scan set listen apply --help --version" -- "$cur"))
      ;;
    scan)
      COMPREPLY=($(compgen -W "--timeout --format $common" -- "$cur"))
      ;;
    set)
      COMPREPLY=($(compgen -W "--dhcp --static --ip --mask --gateway --server-ip --server-port
        --password-file --timeout --scan-timeout --force $common" -- "$cur"))
      ;;
    listen)
      COMPREPLY=($(compgen -W "--duration --format $common" -- "$cur"))
      ;;
    apply)
      # The plan file, then the options.
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--dry-run --report --skip-problems --password-file --timeout
          --scan-timeout $common" -- "$cur"))
      else
        _filedir csv
      fi
      ;;
  esac
} &&
  complete -F _tarnwick_cli tarnwick-cli
