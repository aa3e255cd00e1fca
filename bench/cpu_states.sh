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
# little). In each round the running game and the moving client are kept
# on one processor, the standing game and the still client on another,
# others each round.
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
# The reference clients are started anew in each round (start_refs), on
# that round's processor.
GAME_refmoving=""
GAME_refstill=""
start_refs() {
  local p
  for p in "$GAME_refmoving" "$GAME_refstill"; do
    [ -n "$p" ] && { kill "$p" && wait "$p"; } 2>/dev/null || true
  done
  DISPLAY=$DISPLAY_refmoving taskset -c "$1" "$WORK/render_client" 4 &
  GAME_refmoving=$!
  DISPLAY=$DISPLAY_refstill taskset -c "$2" "$WORK/render_client" 4 --still &
  GAME_refstill=$!
  PIDS+=("$GAME_refmoving" "$GAME_refstill")
}
for s in standing running paused editor; do
  d="DISPLAY_$s"
  printf -v "WIN_$s" %s "$(game_window_on "${!d}")"
done
sleep 2
DISPLAY=$DISPLAY_paused xdotool key --window "$WIN_paused" p
DISPLAY=$DISPLAY_running xdotool keydown --window "$WIN_running" Right
sleep 1

# Every figure at one moment, into files ending in .$1: each state's
# threads, each display's server, the waker, and the context switches.
snapshot() {
  local s g x
  for s in $STATES refmoving refstill; do
    g="GAME_$s"
    x="XVFB_$s"
    thread_times "${!g}" >"$WORK/$s.threads.$1"
    read -r ns _ <"/proc/${!x}/schedstat" || ns=0
    echo "$ns" >"$WORK/$s.x.$1"
    awk '/^(nonvoluntary_)?voluntary_ctxt_switches/ {n += $2} END {print n + 0}' \
      /proc/"${!g}"/task/*/status >"$WORK/$s.switches.$1"
  done
  read -r ns _ <"/proc/$WAKE/schedstat"
  echo "$ns" >"$WORK/wake.$1"
}
# Adds this round's differences to the sums in files ending in .sum.
add_round() {
  local s
  for s in $STATES refmoving refstill; do
    echo $(($(total_ns <"$WORK/$s.threads.b") - $(total_ns <"$WORK/$s.threads.a"))) >>"$WORK/$s.ns"
    join <(sort "$WORK/$s.threads.a") <(sort "$WORK/$s.threads.b") |
      awk '{print $1, $3 - $2}' >>"$WORK/$s.tns"
    echo $(($(cat "$WORK/$s.x.b") - $(cat "$WORK/$s.x.a"))) >>"$WORK/$s.xns"
    echo $(($(cat "$WORK/$s.switches.b") - $(cat "$WORK/$s.switches.a"))) >>"$WORK/$s.sw"
  done
  echo $(($(cat "$WORK/wake.b") - $(cat "$WORK/wake.a"))) >>"$WORK/wake.ns"
  echo "$(tail -n 1 "$WORK/running.ns") $(tail -n 1 "$WORK/standing.ns") $(tail -n 1 "$WORK/refmoving.ns")" |
    awk '$3 > 0 {printf "%.3f %.3f\n", $1 / $3, $2 / $3}' >>"$WORK/rounds"
}
# The sum of the numbers in a file.
sum() {
  awk '{s += $1} END {print s + 0}' "$1"
}

ROUND=$((SECONDS_RUN / ROUNDS))
SECONDS_RUN=$((ROUND * ROUNDS))
CPUS=$(nproc)
for ((r = 0; r < ROUNDS; r++)); do
  # The running game and the moving client share one processor in each
  # round, the standing game and the still client the next, both others
  # each round, and the X servers keep off them: a processor shared with a
  # busy neighbour, or with the server that draws what was just sent, runs
  # slower, which would otherwise favour whichever one the scheduler
  # happened to place well. The clients start anew on them, at another
  # point of the games' frame grids each round.
  cpu=$(((r * 5 + 1) % CPUS))
  cpu2=$(((cpu + 1) % CPUS))
  others=$(seq 0 $((CPUS - 1)) | grep -vx -e "$cpu" -e "$cpu2" | paste -sd, -)
  start_refs "$cpu" "$cpu2"
  taskset -a -p -c "$cpu" "$GAME_running" >/dev/null
  taskset -a -p -c "$cpu2" "$GAME_standing" >/dev/null
  for s in $STATES refmoving refstill; do
    x="XVFB_$s"
    [ -n "$others" ] && taskset -a -p -c "$others" "${!x}" >/dev/null
  done
  sleep 1
  snapshot a
  for ((i = 0; i < ROUND; i++)); do
    sleep 1
    DISPLAY=$DISPLAY_running xdotool key --window "$WIN_running" Up
  done
  snapshot b
  add_round
done

# Percent of a core of a nanosecond count over the window.
percent() {
  awk -v ns="$1" -v s="$SECONDS_RUN" 'BEGIN {printf "%.2f", ns / (s * 1e9) * 100}'
}
wake=$(percent "$(sum "$WORK/wake.ns")")
moving=$(percent "$(sum "$WORK/refmoving.ns")")
still=$(percent "$(sum "$WORK/refstill.ns")")
printf '%-9s %8s %8s  %-40s %8s %8s %8s\n' state process target threads "X server" "wakes70" ""
for s in $STATES; do
  case $s in standing) target=$moving ;; running) target=$(awk -v m="$moving" 'BEGIN {printf "%.2f", m * 1.1}') ;; *) target=0.5 ;; esac
  threads=$(awk -v s="$SECONDS_RUN" '{d[$1] += $2} END {for (t in d) if (d[t] > 0)
    printf "%s %.2f ", t, d[t] / (s * 1e9) * 100}' "$WORK/$s.tns" 2>/dev/null)
  printf '%-9s %7s%% %7s%%  %-40s %7s%% %7s%%\n' "$s" "$(percent "$(sum "$WORK/$s.ns")")" "$target" \
    "$threads" "$(percent "$(sum "$WORK/$s.xns")")" "$wake"
done
echo "references: the RENDER client $moving% moving, $still% still (its X server" \
  "$(percent "$(sum "$WORK/refmoving.xns")")% and $(percent "$(sum "$WORK/refstill.xns")")%)"
switches() {
  awk -v n="$(sum "$WORK/$1.sw")" -v s="$SECONDS_RUN" 'BEGIN {printf "%.0f", n / s}'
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
  awk -v g="$(percent "$(sum "$WORK/$s.ns")")" -v r="${rest%%:*}" -v s="$s" -v m="$(rounds_median "${rest#*:}")" \
    'BEGIN {if (r > 0) printf "%s beside its reference: %.2fx over the window, median of %s\n", s, g / r, m}'
done
