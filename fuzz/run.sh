#!/usr/bin/env bash
# Runs one fuzz target from the fuzz preset's build: one process at the lowest priority, a
# five-second limit per input (a slower one counts as a hang), 2 GB of memory. The corpus it
# grows and any crash-, timeout- or oom- input it saves stay in build-fuzz/fuzz-work/<target>/.
#
#   fuzz/run.sh skin_ini|library_paths|search_marker|subject_list [seconds, default 600]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?"which target: skin_ini, library_paths, search_marker or subject_list"}
seconds=${2:-600}
case "$target" in
  skin_ini) program=FuzzSkinIni ;;
  library_paths) program=FuzzLibraryPaths ;;
  search_marker) program=FuzzSearchMarker ;;
  subject_list) program=FuzzSubjectList ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

binary="$source_dir/build-fuzz/fuzz/$program"
[ -x "$binary" ] || { echo "build it first: cmake --preset fuzz && cmake --build --preset fuzz --target $program" >&2; exit 2; }
work="$source_dir/build-fuzz/fuzz-work/$target"
mkdir -p "$work/corpus"
dictionary=()
[ -f "$source_dir/fuzz/dict/$target.dict" ] && dictionary=(-dict="$source_dir/fuzz/dict/$target.dict")

cd "$work"
exec nice -n 19 "$binary" -jobs=1 -workers=1 "${dictionary[@]}" -max_total_time="$seconds" \
  -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=./ \
  corpus "$source_dir/fuzz/corpus/$target"
