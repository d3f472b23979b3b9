#!/usr/bin/env bash
# Builds and starts the program with the bundled sample project, or with the
# arguments given (relative paths are taken from the caller's folder), for
# example:
#   ./scripts/run.sh
#   ./scripts/run.sh -vl -o velmora-out -c samples/site/site.xml -m true
# The program keeps its settings and log in build/sample-home (never in the
# user's own data folder); the first run registers samples/dataset as the
# default peak-flow dataset there. Without a display the program runs under
# Xvfb on a 1600 x 1000 screen, whose display number is printed. The exit
# code is the program's.
set -euo pipefail
caller="$(pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless=1
  if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends xvfb xauth
  fi
fi
"$root/scripts/build.sh"

# A settings folder of the run's own; the settings code needs an absolute XDG_DATA_HOME.
export XDG_DATA_HOME="$root/build/sample-home"
settings="$XDG_DATA_HOME/Brenmoor/TARNEL/TARNEL 5.ini"
if [ ! -f "$settings" ]; then
  mkdir -p "$(dirname "$settings")"
  printf '[Peak Flows Registry]\nDefault=%s\n' "$root/samples/dataset" > "$settings"
fi

args=("$@")
if [ ${#args[@]} -eq 0 ]; then
  args=("$root/samples/project/sample.txml")
fi
cd "$caller"
if [ "$headless" -eq 1 ]; then
  # xvfb-run -a picks a free display; the program prints nothing of it, so
  # show it from inside the run.
  exec xvfb-run -a -s "-screen 0 1600x1000x24" \
    bash -c 'echo "TARNEL runs on display $DISPLAY" >&2; exec "$0" "$@"' "$root/build/tarnel" "${args[@]}"
fi
exec "$root/build/tarnel" "${args[@]}"
