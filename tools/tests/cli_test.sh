#!/usr/bin/env bash
# Runs voronoi-cli as a user would: good input gives the expected CSV and
# pictures, bad input a message naming line and column and exit status 2,
# and nothing crashes (status above 2, or a signal, fails).
# usage: cli_test.sh VORONOI_CLI DATA_DIR VERSION
set -uo pipefail
cli=$1
data=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR_PART STDIN ARGS...: runs the tool, checks the status
# and that standard error contains STDERR_PART. STDIN is text with
# escapes, or @FILE for a file's contents.
expect() {
  local status=$1 part=$2 input=$3
  shift 3
  if [ "${input:0:1}" = @ ]; then
    "$cli" "$@" <"${input:1}" >"$work/out" 2>"$work/err"
  else
    printf '%b' "$input" | "$cli" "$@" >"$work/out" 2>"$work/err"
  fi
  local got=$?
  if [ "$got" -ne "$status" ]; then
    fail "voronoi-cli $* (stdin '$input'): status $got, expected $status; stderr: $(cat "$work/err")"
  elif [ -n "$part" ] && ! grep -qF -- "$part" "$work/err"; then
    fail "voronoi-cli $* (stdin '$input'): stderr lacks '$part': $(cat "$work/err")"
  fi
}

# Good input.
expect 0 "" "" "$data/three.txt" --box -10 10 -10 10
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "three sites: expected 3 lines, got: $(cat "$work/out")"
head -n 1 "$work/out" | grep -q '^2,-10,2,0.83333' || fail "three sites: first segment $(head -n 1 "$work/out")"
# Each edge once by default; --raw gives the library's list, whose one
# edge of two sites comes once for each side.
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "two sites: $(cat "$work/out")"
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10 --dedupe
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "two sites, --dedupe: $(cat "$work/out")"
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10 --raw
[ "$(cat "$work/out")" = $'1,-10,1,10\n1,-10,1,10' ] || fail "two sites, --raw: $(cat "$work/out")"
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10 --raw --with-sites --svg "$work/raw.svg"
[ "$(cat "$work/out")" = $'1,-10,1,10,0,1\n1,-10,1,10,0,1' ] || fail "two sites, --raw --with-sites: $(cat "$work/out")"
[ "$(grep -c '<line' "$work/raw.svg")" -eq 2 ] || fail "--raw --svg: expected the 2 segments"
expect 2 "give one of them" "0 0\n" --raw --dedupe
# Zero-length segments: the library reports one where four cocircular
# sites meet, the default output not.
expect 0 "" "0 0\n1 0\n0 1\n1 1\n" --box -1 2 -1 2 --raw
grep -qx '0.5,0.5,0.5,0.5' "$work/out" || fail "--raw: expected a zero-length segment: $(cat "$work/out")"
expect 0 "4 sites, 4 segments (the library's 5 less 1 repeated or zero-length)" \
  "0 0\n1 0\n0 1\n1 1\n" --box -1 2 -1 2 --stats --svg "$work/square.svg"
! grep -qx '0.5,0.5,0.5,0.5' "$work/out" || fail "a zero-length segment in the default output"
[ "$(wc -l <"$work/out")" -eq 4 ] || fail "four cocircular sites: $(cat "$work/out")"
[ "$(grep -c '<line' "$work/square.svg")" -eq 4 ] || fail "--svg: expected 4 edges, the zero-length one left out"
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10 --min-distance 3
[ ! -s "$work/out" ] || fail "min distance: $(cat "$work/out")"
expect 0 "" "@$data/three.txt" -
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "three sites from standard input: $(cat "$work/out")"
expect 0 "" "" --help
grep -q 'usage: voronoi-cli' "$work/out" || fail "--help prints no usage"
expect 0 "" "" --version
[ "$(cat "$work/out")" = "voronoi-cli $version" ] || fail "--version printed '$(cat "$work/out")'"
expect 0 "1 sites, 0 segments" "5 5\n" --stats
# No sites is bad input, said so, and writes nothing.
expect 2 "<stdin>: no sites read" "" --out "$work/none.csv"
[ ! -e "$work/none.csv" ] || fail "no sites: --out file created"
expect 2 "<stdin>: no sites read" "# nothing\n\n" --stats
[ ! -s "$work/out" ] || fail "no sites: wrote $(cat "$work/out")"
printf 'x,y\n' >"$work/header-only.csv"
expect 2 "header-only.csv: no sites read" "" "$work/header-only.csv"
expect 0 "0 sites, 0 segments" "" --random 0 --stats
expect 0 "3 sites, 3 segments" "" "$data/three.txt" --stats --out "$work/three.csv" --svg "$work/three.svg"
[ ! -s "$work/out" ] || fail "--out still wrote to standard output"
[ "$(wc -l <"$work/three.csv")" -eq 3 ] || fail "--out file: $(cat "$work/three.csv")"
grep -q '</svg>' "$work/three.svg" || fail "--svg wrote no complete picture"
[ "$(grep -c '<circle' "$work/three.svg")" -eq 3 ] || fail "--svg: expected 3 sites"
[ "$(grep -c '<line' "$work/three.svg")" -eq 3 ] || fail "--svg: expected 3 edges"
for dist in uniform clusters grid; do
  expect 0 "1000 sites" "" --random 1000 --seed 5 --distribution "$dist" --stats --out "$work/$dist.csv"
  expect 0 "" "" --random 1000 --seed 5 --distribution "$dist" --out "$work/$dist.again.csv"
  cmp -s "$work/$dist.csv" "$work/$dist.again.csv" || fail "--random $dist: not repeatable"
  [ -s "$work/$dist.csv" ] || fail "--random $dist: no segments"
done
# Input files as spreadsheets and Windows editors write them: a header of
# column names, a byte-order mark.
expect 0 "" "x,y\n0,0\n2,0\n" --box -10 10 -10 10 --dedupe
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "header line: $(cat "$work/out")"
printf '\xef\xbb\xbfx,y\r\n0,0\r\n2,0\r\n' >"$work/bom.csv"
expect 0 "" "" "$work/bom.csv" --box -10 10 -10 10 --dedupe
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "byte-order mark: $(cat "$work/out")"
expect 2 "line 2, column 1: 'x' is not a number" "0 0\nx,y\n"
# More columns than the sites': pandas' df.to_csv() (an index column with an
# empty name), an id column, columns in another order; --columns chooses.
expect 0 "" ",x,y\n0,0.0,0.0\n1,2.0,0.0\n" --box -10 10 -10 10
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "pandas' CSV: $(cat "$work/out")"
expect 0 "" "id,name,Y,X\n7,\"a, b\",0,0\n8,c,0,2\n" --box -10 10 -10 10
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "id,name,Y,X: $(cat "$work/out")"
expect 0 "" "x,y,lon,lat\n5,5,0,0\n5,5,2,0\n" --box -10 10 -10 10 --columns lon,lat
[ "$(cat "$work/out")" = "1,-10,1,10" ] || fail "--columns lon,lat: $(cat "$work/out")"
expect 2 "line 1, column 1: the header row has no column named 'x' (its columns: 'id', 'lon', 'lat'); name the columns of the sites with --columns X,Y" \
  "id,lon,lat\n0,0,0\n"
expect 2 "line 3, column 4: expected 3 fields as in the header row (line 1), found 2" ",x,y\n0,1,2\n1,2\n"
expect 2 "line 1, column 1: 'name;x;y' is not a number; expected two numbers a line ('x y' or 'x,y'), or a header row naming columns x and y" \
  "name;x;y\n1;2;3\n"

# Typing at a terminal gets a hint on standard error; piped input none.
expect 0 "" "0 0\n2 0\n"
[ ! -s "$work/err" ] || fail "piped input printed: $(cat "$work/err")"
if command -v script >/dev/null; then
  script -qec "$(printf '%q' "$cli") --stats" /dev/null </dev/null >"$work/tty" 2>&1
  grep -q "reading sites from the terminal" "$work/tty" || fail "no hint at a terminal: $(cat "$work/tty")"
  grep -q "no sites read" "$work/tty" || fail "terminal input did not end: $(cat "$work/tty")"
fi

# Sites on a line and coincident sites still get a box with an area.
expect 0 "" "1 1\n1 1\n" --svg "$work/same.svg"
expect 0 "" "0 5\n1 5\n2 5\n"
[ "$(wc -l <"$work/out")" -ge 2 ] || fail "sites on a line: $(cat "$work/out")"

# The graph library: sites on each line, cells as GeoJSON, filled cells.
expect 0 "" "" "$data/three.txt" --box -10 10 -10 10 --with-sites --cells "$work/three.geojson" \
  --svg "$work/cells.svg" --fill-cells
[ "$(cat "$work/out")" = "$(printf '2,-10,2,0.8333334,0,1\n2,0.8333334,10,6.166667,1,2\n-10,8.833334,2,0.8333334,0,2')" ] \
  || fail "--with-sites: $(cat "$work/out")"
[ "$(grep -c '"type":"Feature"' "$work/three.geojson")" -eq 3 ] || fail "--cells: expected 3 features"
grep -qF '"properties":{"site":0},"geometry":{"type":"Polygon","coordinates":[[[-10,-10],' "$work/three.geojson" \
  || fail "--cells: cell 0: $(cat "$work/three.geojson")"
[ "$(grep -c '<polygon' "$work/cells.svg")" -eq 3 ] || fail "--fill-cells: expected 3 filled cells"
expect 0 "" "0 0\n2 0\n" --box -10 10 -10 10 --with-sites --dedupe
[ "$(cat "$work/out")" = "1,-10,1,10,0,1" ] || fail "--with-sites --dedupe: $(cat "$work/out")"
expect 2 "give --svg FILE too" "0 0\n" --fill-cells

# The diagram handle: Delaunay triangles and the planar graph of one sweep.
expect 0 "" "" "$data/three.txt" --box -10 10 -10 10 --triangles "$work/three.tri" --graph "$work/three.graph"
grep -qxE '0,1,2|1,2,0|2,0,1' "$work/three.tri" && [ "$(wc -l <"$work/three.tri")" -eq 1 ] \
  || fail "--triangles: expected the one counter-clockwise triangle: $(cat "$work/three.tri")"
# One vertex inside, three edges out of it, the box's sides cut into seven.
[ "$(grep -c '"type":"Feature"' "$work/three.graph")" -eq 10 ] || fail "--graph: expected 10 edges: $(cat "$work/three.graph")"
[ "$(grep -c '"site2":null' "$work/three.graph")" -eq 7 ] || fail "--graph: expected 7 pieces of the box's sides"
# The vertex is 5/6 to within the rounding of the circle's centre.
grep -qE '"site1":0,"site2":1\},"geometry":\{"type":"LineString","coordinates":(\[\[2,0.83333333333333[0-9]*\],\[2,-10\]\]|\[\[2,-10\],\[2,0.83333333333333[0-9]*\]\])\}' \
  "$work/three.graph" || fail "--graph: the edge of sites 0 and 1: $(cat "$work/three.graph")"
head -n 1 "$work/three.graph" | grep -qxF '{"type":"FeatureCollection","features":[' || fail "--graph: not a FeatureCollection"
tail -n 1 "$work/three.graph" | grep -qxF ']}' || fail "--graph: not closed"
# Every end of an edge is the same text wherever it appears: the edges meet.
ends=$(sed -n 's/.*"vertex1":\([0-9]*\),"vertex2":\([0-9]*\),.*"coordinates":\[\(\[[^]]*\]\),\(\[[^]]*\]\)\].*/\1 \3\n\2 \4/p' \
  "$work/three.graph" | sort -u)
[ "$(echo "$ends" | wc -l)" -eq 8 ] && [ "$(echo "$ends" | cut -d' ' -f1 | sort -u | wc -l)" -eq 8 ] \
  || fail "--graph: each of the 8 vertices must have one position: $ends"
# Repeated sites: the first copy stands for them; sites on a line make no triangle.
expect 0 "" "0 0\n4 0\n0 0\n2 3\n" --box -10 10 -10 10 --triangles "$work/repeated.tri"
grep -qxE '0,1,3|1,3,0|3,0,1' "$work/repeated.tri" || fail "--triangles, a repeated site: $(cat "$work/repeated.tri")"
expect 0 "" "0 5\n1 5\n2 5\n" --triangles "$work/line.tri"
[ -e "$work/line.tri" ] && [ ! -s "$work/line.tri" ] || fail "--triangles, sites on a line: $(cat "$work/line.tri")"
expect 0 "" "5 5\n" --box 0 10 0 10 --graph "$work/one.graph"
[ "$(grep -c '"site1":0,"site2":null' "$work/one.graph")" -eq 4 ] || fail "--graph, one site: $(cat "$work/one.graph")"
expect 0 "" "" --random 0 --triangles "$work/none.tri" --graph "$work/none.graph"
[ ! -s "$work/none.tri" ] || fail "--triangles of no sites: $(cat "$work/none.tri")"
expect 0 "" "" --random 2000 --seed 3 --triangles "$work/random.tri" --graph "$work/random.graph"
[ "$(wc -l <"$work/random.tri")" -gt 3000 ] || fail "--triangles, 2000 random sites: $(wc -l <"$work/random.tri") triangles"
expect 2 "cannot open for writing" "1 1\n" --out "$work/early2.csv" --triangles "$work/no/such/dir/x.tri"
[ ! -s "$work/early2.csv" ] || fail "a bad --triangles path still let the CSV be written"
expect 2 "cannot open for writing" "1 1\n" --graph "$work/no/such/dir/x.geojson"
expect 2 "--graph: empty file name" "1 1\n" --graph ""

# Lloyd relaxation: two sites in [-2, 2] x [-1, 1] move to their cells'
# centroids, (-0.75, 0) and (1.25, 0), then (-0.875, 0) and (1.125, 0).
expect 0 "" "0 0\n1 0\n" --box -2 2 -1 1 --relax 1 --with-sites
[ "$(cat "$work/out")" = "0.25,-1,0.25,1,0,1" ] || fail "--relax 1: $(cat "$work/out")"
expect 0 "2 sites, 1 segments" "0 0\n1 0\n" --box -2 2 -1 1 --relax 2 --stats --triangles "$work/relaxed.tri" \
  --graph "$work/relaxed.graph" --cells "$work/relaxed.cells" --svg "$work/relaxed.svg"
[ "$(cat "$work/out")" = "0.125,-1,0.125,1" ] || fail "--relax 2: $(cat "$work/out")"
grep -q "2 Lloyd steps" "$work/err" || fail "--relax --stats: $(cat "$work/err")"
grep -qF '[0.125,-1]' "$work/relaxed.graph" || fail "--relax: the graph is not of the relaxed sites: $(cat "$work/relaxed.graph")"
grep -qF '[0.125,-1]' "$work/relaxed.cells" || fail "--relax: the cells are not of the relaxed sites: $(cat "$work/relaxed.cells")"
expect 0 "" "0 0\n1 0\n" --box -2 2 -1 1 --relax 0
[ "$(cat "$work/out")" = "0.5,-1,0.5,1" ] || fail "--relax 0: $(cat "$work/out")"
# Random sites, the default box: repeatable, and the sites do move.
expect 0 "" "" --random 300 --seed 9 --relax 3 --out "$work/relaxed.csv" --svg "$work/relaxed-random.svg"
expect 0 "" "" --random 300 --seed 9 --relax 3 --out "$work/relaxed.again.csv"
cmp -s "$work/relaxed.csv" "$work/relaxed.again.csv" || fail "--relax: not repeatable"
expect 0 "" "" --random 300 --seed 9 --out "$work/unrelaxed.csv"
! cmp -s "$work/relaxed.csv" "$work/unrelaxed.csv" || fail "--relax 3 left the diagram as it was"
# The relaxed sites, written, are an input that gives the relaxed diagram.
expect 0 "" "" --random 300 --seed 9 --relax 3 --box 0 1 0 1 --sites-out "$work/relaxed-sites.csv" --out "$work/r1.csv"
head -n 1 "$work/relaxed-sites.csv" | grep -qx 'x,y' || fail "--sites-out: no header"
[ "$(wc -l <"$work/relaxed-sites.csv")" -eq 301 ] || fail "--sites-out: expected 300 sites"
expect 0 "" "" "$work/relaxed-sites.csv" --box 0 1 0 1 --out "$work/r2.csv"
cmp -s "$work/r1.csv" "$work/r2.csv" || fail "--sites-out: the written sites give another diagram"
expect 2 "--relax: '-1' is not a non-negative integer" "0 0\n" --relax -1
expect 2 "--relax needs a value" "0 0\n" --relax

# Bad input: exit status 2 and where.
expect 2 "<stdin>: line 3, column 3: 'oops' is not a number" "@$data/bad.txt" -
expect 2 "bad.txt: line 3, column 3" "" "$data/bad.txt"
expect 2 "line 2, column 2: expected a y coordinate" "1 1\n5\n"
expect 2 "line 1, column 5: unexpected text" "1 2 3\n"
expect 2 "line 1, column 3: 'nan' is not a finite number" "1 nan\n"
expect 2 "out of the range of a 32-bit float" "1e50 0\n"
expect 2 "does-not-exist.txt: cannot open for reading: No such file or directory" "" "$work/does-not-exist.txt"
expect 2 "cannot open for writing: No such file or directory" "1 1\n" --out "$work/no/such/dir/x.csv"
expect 2 "is a directory" "" "$work"
expect 2 "cannot open for writing" "1 1\n" --out "$work/no/such/dir/x.csv"
expect 2 "cannot open for writing" "1 1\n" --out "$work/early.csv" --svg "$work/no/such/dir/x.svg"
[ ! -s "$work/early.csv" ] || fail "a bad --svg path still let the CSV be written"
[ ! -s "$work/out" ] || fail "a bad --svg path still let output through"
expect 2 "unknown option '--bogus'" "" --bogus
expect 2 "--random: at most 536870913 sites" "" --random 4294967296
expect 2 "not a non-negative integer" "" --random 18446744073709551616
expect 2 "--box needs four numbers" "" --random 3 --box 1 2 3
expect 2 "no area" "" --random 3 --box 1 1 3 4
expect 2 "with X1 < X2 and Y1 < Y2, got 10 20 90 80; note that the Python" "" --random 3 --box 10 20 90 80
expect 2 "either an input file or --random" "" "$data/three.txt" --random 3
expect 2 "must not be negative" "" --random 3 --min-distance -2
# Binary bytes are bad input, not a crash.
printf '\x00\xff\x01 \x80,\x7f#\n\xfe\xfe 1\n1 \xc3\xa9\n' >"$work/noise"
"$cli" "$work/noise" >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || fail "binary bytes: status $status"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all voronoi-cli checks passed"
