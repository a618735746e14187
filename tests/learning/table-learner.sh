#!/bin/sh
# A scripted learner for the learning bench: it knows every fact (right in 1.5 s) but 7 x 8 and
# 8 x 7, which it cannot answer until it has been shown them. It writes what it hears to
# $1/learner-<index>-<pid>.log, and answers "$2" instead when given one (to test a bad reply).
log="$1/learner-$BRONTIX_LEARNER-$$.log"
bad="$2"
shown=""
while IFS= read -r line; do
  printf '%s\n' "$line" >> "$log"
  set -- $line
  case "$1" in
    ask)
      if [ -n "$bad" ]; then printf '%s\n' "$bad"; continue; fi
      case "$2x$3" in
        7x8 | 8x7)
          case " $shown " in
            *" $2x$3 "*) printf 'answer %d 1500\n' $(($2 * $3)) ;;
            *) printf 'answer -1 6000\n' ;;
          esac ;;
        *) printf 'answer %d 1500\n' $(($2 * $3)) ;;
      esac ;;
    shown) shown="$shown $2x$3" ;;
    end) exit 0 ;;
  esac
done
