#!/usr/bin/env bash
# Installs what is missing, builds, and starts a display-kind node (the net master, unit 10)
# and an application node (unit 0) on one simulated CAN net. Each node runs in its own folder
# under run/ (run/DI_1, run/BO_1); the master's default SYSCONF.TXT comes from data/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
bin=${BUILD_DIR:-$top/build}/bin
run=${RUN_DIR:-$top/run}
net=${CANNET:-1}
mkdir -p "$run/DI_1" "$run/BO_1"
[ -f "$run/DI_1/SYSCONF.TXT" ] || cp "$top/data/SYSCONF.TXT" "$run/DI_1/SYSCONF.TXT"
export ZEB_BIN_DIR="$bin"
# Who is who: the module information of the application node and of the display node.
"$bin/modinfo" 0
"$bin/modinfo" 10
if command -v tmux >/dev/null 2>&1 && [ -z "${NO_TMUX:-}" ]; then
  session=rig
  tmux has-session -t "$session" 2>/dev/null && tmux kill-session -t "$session"
  tmux new-session -d -s "$session" -n DI_1 -c "$run" "'$bin/dispnode' 0 -cannet $net 2>&1 | tee '$run/DI_1.log'"
  tmux new-window -t "$session" -n BO_1 -c "$run" "'$bin/kestrum' 0 -cannet $net 2>&1 | tee '$run/BO_1.log'"
  echo "Started in tmux session '$session' (consoles: tmux attach -t $session; logs: $run/*.log)."
  echo "Stop with: tmux kill-session -t $session"
else
  cd "$run"
  "$bin/dispnode" 0 -cannet "$net" </dev/null >"$run/DI_1.log" 2>&1 &
  echo $! >"$run/DI_1.pid"
  "$bin/kestrum" 0 -cannet "$net" </dev/null >"$run/BO_1.log" 2>&1 &
  echo $! >"$run/BO_1.pid"
  echo "Started in the background (logs: $run/DI_1.log, $run/BO_1.log)."
  echo "Stop with: kill \$(cat '$run/DI_1.pid') \$(cat '$run/BO_1.pid')"
fi
