#!/usr/bin/env bash
# The game's processor time in each of its states, whole process and each
# thread, from /proc/<pid>/task/*/schedstat (nanoseconds on a core), with
# the X server's time beside it and, as the references from the same run, a
# process that only wakes 70 times a second and the least X client that
# shows a scrolling 320 x 200 picture at 4x, 70 times a second, through
# shared memory and RENDER (bench/ref/render_client.cpp), with the picture
# moving and still. Each runs under its own Xvfb of 1920 x 1080 (the window
# at 4x), all at once.
#
#   bench/cpu_states.sh GAME_DIR [SECONDS [ROUNDS]]   (default 60 s in 6 rounds)
#
# The machine may be shared and busy: the game and the references run at
# the same time, and the window is cut into rounds, each giving the game's
# figure over the client's from the same seconds; printed beside the
# whole window's figures are the rounds' median and range of these ratios,
# and each process's context switches a second (which the load changes
# little).
#
# States: standing (a one-screen level with two enemies walking in view, no
# key), running (a wide flat level, Right held so that the view scrolls
# every frame, a jump a second), paused (p), editor (an empty level, no
# input), prompt (the terminal's prompt, no window yet). The levels are made
# here, so that games of different versions play the same ones. Targets:
# running at most 1.1 times the moving reference client's whole process,
# standing at most as much as it; 0.5 % paused, in the editor and at the
# prompt.
set -euo pipefail
GAME=$(cd "${1:?usage: bench/cpu_states.sh GAME_DIR [SECONDS]}" && pwd)
SECONDS_RUN=${2:-60}
ROUNDS=${3:-6}
BENCH=$(cd "$(dirname "$0")" && pwd)
LEV="python3 $BENCH/../tests/e2e/levbytes.py"
WORK=$(mktemp -d /tmp/vkcpu.XXXXXX)
PIDS=()
DISPLAYS=()
# The games first, then their displays.
cleanup() {
  for p in "${PIDS[@]}" "${DISPLAYS[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$WORK"
}
trap cleanup EXIT
c++ -O2 -o "$WORK/wake70" "$BENCH/wake70.cpp"
c++ -O2 -o "$WORK/render_client" "$BENCH/ref/render_client.cpp" -lX11 -lXext -lXrender

# The nanoseconds on a core of every thread of process $1, as "name ns" lines.
thread_times() {
  local t
  for t in /proc/"$1"/task/*; do
    local ns
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    echo "$(tr ' ' '_' <"$t/comm" 2>/dev/null)_$(basename "$t") $ns"
  done
}

# The sum of thread_times lines.
total_ns() {
  awk '{s += $2} END {print s + 0}'
}

# Starts an Xvfb for state $1; sets DISPLAY_$1 and XVFB_$1.
start_display() {
  Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/$1.display" >/dev/null 2>&1 &
  local pid=$!
  DISPLAYS+=("$pid")
  for _ in $(seq 100); do [ -s "$WORK/$1.display" ] && break; sleep 0.1; done
  printf -v "XVFB_$1" %s "$pid"
  printf -v "DISPLAY_$1" %s ":$(head -n 1 "$WORK/$1.display")"
}

# Starts the game for state $1 in a copy of the game folder, with the
# arguments after it; sets GAME_$1.
start_state_game() {
  local state=$1
  shift
  mkdir -p "$WORK/$state/game" "$WORK/$state/config"
  cp -a "$GAME"/. "$WORK/$state/game/"
  cp "$WORK/busy.lev" "$WORK/wide.lev" "$WORK/$state/game/"
  local display_var="DISPLAY_$state"
  if [ "$state" = prompt ]; then
    mkfifo "$WORK/prompt.stdin"
    exec 7<>"$WORK/prompt.stdin"
    (cd "$WORK/$state/game" && DISPLAY=${!display_var} XDG_CONFIG_HOME="$WORK/$state/config" \
      exec ./vkgame "$@" <"$WORK/prompt.stdin" >/dev/null 2>&1) &
  else
    (cd "$WORK/$state/game" && DISPLAY=${!display_var} XDG_CONFIG_HOME="$WORK/$state/config" \
      exec ./vkgame "$@" </dev/null >/dev/null 2>&1) &
  fi
  local pid=$!
  PIDS+=("$pid")
  printf -v "GAME_$state" %s "$pid"
}

# Waits for the window of the game on display $1; prints its id.
game_window_on() {
  for _ in $(seq 100); do
    local id
    id=$(DISPLAY=$1 xdotool search --name "Vorkan Game 1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window on $1" >&2
  return 1
}

# The busy level of the end-to-end tests, and a wide flat one.
floor=""
for x in $(seq 0 16 304); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write "$WORK/busy.lev" 320 200 24 120 $floor e:0:120:150:100:0:180:0 e:3:240:150:200:0:300:0
floor=""
for x in $(seq 0 16 12784); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write "$WORK/wide.lev" 12800 200 24 120 $floor

STATES="standing running paused editor prompt"
for s in $STATES refmoving refstill; do start_display "$s"; done
start_state_game standing busy.lev
start_state_game running wide.lev
start_state_game paused busy.lev
start_state_game editor create new.lev
start_state_game prompt busy.lev
"$WORK/wake70" &
WAKE=$!
PIDS+=("$WAKE")
DISPLAY=$DISPLAY_refmoving "$WORK/render_client" 4 &
GAME_refmoving=$!
DISPLAY=$DISPLAY_refstill "$WORK/render_client" 4 --still &
GAME_refstill=$!
PIDS+=("$GAME_refmoving" "$GAME_refstill")
for s in standing running paused editor; do
  d="DISPLAY_$s"
  printf -v "WIN_$s" %s "$(game_window_on "${!d}")"
done
sleep 2
DISPLAY=$DISPLAY_paused xdotool key --window "$WIN_paused" p
DISPLAY=$DISPLAY_running xdotool keydown --window "$WIN_running" Right
sleep 1

# Every figure at the start of the window, then its end.
declare -A START
snapshot() {
  local s g x
  for s in $STATES refmoving refstill; do
    g="GAME_$s"
    x="XVFB_$s"
    thread_times "${!g}" >"$WORK/$s.threads.$1"
    read -r START_X _ <"/proc/${!x}/schedstat" || START_X=0
    echo "$START_X" >"$WORK/$s.x.$1"
  done
  read -r w _ <"/proc/$WAKE/schedstat"
  echo "$w" >"$WORK/wake.$1"
  for s in running standing refmoving; do
    g="GAME_$s"
    awk '/^(nonvoluntary_)?voluntary_ctxt_switches/ {n += $2} END {print n + 0}' \
      /proc/"${!g}"/task/*/status >"$WORK/$s.switches.$1"
  done
}
snapshot 0
cp "$WORK/running.switches.0" "$WORK/running.switches.start"
for s in standing refmoving; do cp "$WORK/$s.switches.0" "$WORK/$s.switches.start"; done
# Each round's ratios, "running standing" a line.
: >"$WORK/rounds"
round_ns() {
  echo $(($(total_ns <"$WORK/$1.threads.1") - $(total_ns <"$WORK/$1.threads.0")))
}
for ((r = 0; r < ROUNDS; r++)); do
  for ((i = 0; i < SECONDS_RUN / ROUNDS; i++)); do
    sleep 1
    DISPLAY=$DISPLAY_running xdotool key --window "$WIN_running" Up
  done
  snapshot 1
  awk -v g="$(round_ns running)" -v s="$(round_ns standing)" -v r="$(round_ns refmoving)" \
    'BEGIN {if (r > 0) printf "%.3f %.3f\n", g / r, s / r}' >>"$WORK/rounds"
  # The whole window's start stays in the .start copies.
  for s in $STATES refmoving refstill; do
    [ "$r" = 0 ] && cp "$WORK/$s.threads.0" "$WORK/$s.threads.start"
    cp "$WORK/$s.threads.1" "$WORK/$s.threads.0"
    [ "$r" = 0 ] && cp "$WORK/$s.x.0" "$WORK/$s.x.start"
  done
  [ "$r" = 0 ] && cp "$WORK/wake.0" "$WORK/wake.start"
done
SECONDS_RUN=$((SECONDS_RUN / ROUNDS * ROUNDS))
for s in $STATES refmoving refstill; do
  cp "$WORK/$s.threads.start" "$WORK/$s.threads.0"
  cp "$WORK/$s.x.start" "$WORK/$s.x.0"
done
cp "$WORK/wake.start" "$WORK/wake.0"

# Percent of a core of a nanosecond difference over the window.
percent() {
  awk -v ns="$1" -v s="$SECONDS_RUN" 'BEGIN {printf "%.2f", ns / (s * 1e9) * 100}'
}
wake=$(percent $(($(cat "$WORK/wake.1") - $(cat "$WORK/wake.0"))))
# A process's share of a core over the window, from its thread files.
process_percent() {
  percent $(($(total_ns <"$WORK/$1.threads.1") - $(total_ns <"$WORK/$1.threads.0")))
}
moving=$(process_percent refmoving)
still=$(process_percent refstill)
printf '%-9s %8s %8s  %-40s %8s %8s %8s\n' state process target threads "X server" "wakes70" ""
for s in $STATES; do
  case $s in standing) target=$moving ;; running) target=$(awk -v m="$moving" 'BEGIN {printf "%.2f", m * 1.1}') ;; *) target=0.5 ;; esac
  threads=$(join <(sort "$WORK/$s.threads.0") <(sort "$WORK/$s.threads.1") |
    awk -v s="$SECONDS_RUN" '{d = $3 - $2; if (d > 0) printf "%s %.2f ", $1, d / (s * 1e9) * 100}')
  proc=$(($(total_ns <"$WORK/$s.threads.1") - $(total_ns <"$WORK/$s.threads.0")))
  xs=$(($(cat "$WORK/$s.x.1") - $(cat "$WORK/$s.x.0")))
  printf '%-9s %7s%% %7s%%  %-40s %7s%% %7s%%\n' "$s" "$(percent "$proc")" "$target" "$threads" \
    "$(percent "$xs")" "$wake"
done
echo "references: the RENDER client $moving% moving, $still% still (its X server $(percent $(($(cat "$WORK/refmoving.x.1") - $(cat "$WORK/refmoving.x.0"))))% and $(percent $(($(cat "$WORK/refstill.x.1") - $(cat "$WORK/refstill.x.0"))))%)"
switches() {
  awk -v a="$(cat "$WORK/$1.switches.start")" -v b="$(cat "$WORK/$1.switches.1")" -v s="$SECONDS_RUN" \
    'BEGIN {printf "%.0f", (b - a) / s}'
}
echo "context switches a second: running $(switches running), standing $(switches standing)," \
  "the RENDER client $(switches refmoving)"
# The median and range of column $1 of the rounds.
rounds_median() {
  cut -d' ' -f"$1" "$WORK/rounds" | sort -n |
    awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.2fx (rounds %.2f-%.2fx)", m, v[1], v[NR]}'
}
for pair in running:$moving:1 standing:$moving:2; do
  s=${pair%%:*}
  rest=${pair#*:}
  awk -v g="$(process_percent "$s")" -v r="${rest%%:*}" -v s="$s" -v m="$(rounds_median "${rest#*:}")" \
    'BEGIN {if (r > 0) printf "%s beside its reference: %.2fx over the window, median of %s\n", s, g / r, m}'
done
