#!/usr/bin/env bash
# Paired runs of the game against the Godot 3 peer projects next to this script (Debian's
# godot3-server), by hyperfine: each pair alternates in one run, so both see the same machine
# load. Prints hyperfine's summary (the ratio of the means) and writes JSON files for medians.
# Usage: bench/peers/run.sh [build dir (default build/release)] [runs (default 15)]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-15}"
game="$build/tidytown"
out="${TT_PEER_OUT:-$(mktemp -d)}"
mkdir -p "$out"
data="$out/data"
godot="godot3-server"
command -v "$godot" >/dev/null || { echo "run.sh: $godot is not installed (apt-get install godot3-server)"; exit 1; }
command -v hyperfine >/dev/null || { echo "run.sh: hyperfine is not installed (apt-get install hyperfine)"; exit 1; }
fresh="rm -rf $data"

echo "== headless start: first frame vs an empty Godot 3D scene (the store exists, as on a player's phone)"
"$game" --content "$root/content" --headless --frames 1 --data-dir "$out/kept" >/dev/null 2>&1
hyperfine -N -w 3 -r "$runs" --export-json "$out/start.json" \
  "$game --content $root/content --headless --frames 1 --data-dir $out/kept" \
  "$godot --path $here/godot-empty"

echo "== four item-box levels of autoplay vs the peer's four levels with convex hulls"
hyperfine -N -w 1 -r "$runs" --prepare "$fresh" --export-json "$out/levels.json" \
  "$game --content $root/content --headless --autoplay 4 --seed 1 --data-dir $data" \
  "env TT_PLAN=levels TT_SHAPES=hull $godot --path $here/godot-itembox --fixed-fps 60 --disable-render-loop"

echo "== the peer's physics alone: 15 hull bodies for 3,600 and for 600 frames (the difference is 3,000 frames)"
hyperfine -N -w 1 -r "$runs" --export-json "$out/physics.json" \
  "env TT_SHAPES=hull TT_FRAMES=3600 $godot --path $here/godot-itembox --fixed-fps 60 --disable-render-loop" \
  "env TT_SHAPES=hull TT_FRAMES=600 $godot --path $here/godot-itembox --fixed-fps 60 --disable-render-loop"

echo "== ours per frame: the busiest item-box level in play with 15 items"
"$build/itembox_bench" --benchmark_filter='BM_ItemBoxFrameInPlay/15' 2>/dev/null | grep BM_

# Medians from the JSON files (hyperfine's summary above compares means).
python3 - "$out" <<'PY'
import json, statistics, sys
out = sys.argv[1]
def medians(name):
    return [statistics.median(r["times"]) for r in json.load(open(f"{out}/{name}.json"))["results"]]
s = medians("start"); l = medians("levels"); p = medians("physics")
print(f"median headless start {s[0]*1e3:.1f} ms, Godot empty scene {s[1]*1e3:.1f} ms: ratio {s[0]/s[1]:.2f}")
print(f"median four levels {l[0]*1e3:.0f} ms, Godot peer {l[1]*1e3:.0f} ms: ratio {l[0]/l[1]:.2f}")
print(f"Godot physics per frame (3,600 - 600 frames) / 3,000: {(p[0]-p[1])/3000*1e6:.1f} us")
PY
