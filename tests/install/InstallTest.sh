#!/usr/bin/env bash
# The installed tree as a user gets it: `cmake --install` into a temporary prefix; the library used
# from C through pkg-config and through find_package, and from Python; the desktop files checked
# with the desktop's own tools; the manual pages rendered; the programs run from the prefix, in a
# clean environment, away from the build folder. Every check runs; the failures are listed.
#
#   InstallTest.sh BUILD_DIR VERSION LIBDIR CMAKE C_COMPILER PYTHON GUI(1 or 0) [ORVEX_PYTHON]
#
# ORVEX_PYTHON: the Python the package orvex was built for; none when it was not built.
set -uo pipefail
build=$1 version=$2 libdir=$3 cmake=$4 cc=$5 python=$6 gui=$7 orvex_python=${8:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The programs run with nothing of the caller's environment and outside the build folder.
clean() { (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" XDG_CONFIG_HOME="$work/config" "$@"); }

# What the samples print in the build tree is what they print built against the prefix.
samples=(sample1 sample2 sample3 predictmany)
for sample in "${samples[@]}"; do
  (cd "$build/samples" && "./$sample") >"$work/$sample.expected" || fail "$sample in the build tree"
done

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

# --- the library from C: the installed samples' sources with their make file (pkg-config) and their
# CMake file (find_package), run against the installed library only.
run_samples() {  # folder, how it was built
  for sample in "${samples[@]}"; do
    (cd "$1" && LD_LIBRARY_PATH="$prefix/$libdir" "./$sample") | cmp -s - "$work/$sample.expected" ||
      fail "$sample built through $2 prints something else than in the build tree"
  done
}
cp -r "$prefix/share/doc/orvex/examples" "$work/with-pkg-config"
if PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" make -s -C "$work/with-pkg-config" CC="$cc" >"$work/make.log" 2>&1; then
  run_samples "$work/with-pkg-config" pkg-config
else
  fail "make with pkg-config: $(cat "$work/make.log")"
fi
pc_version=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --modversion orvex32)
grep -q "OrvexDLL version ${pc_version%.*}!" "$work/sample1.expected" && grep -qx "orvex32 $pc_version" "$work/predictmany.expected" ||
  fail "pkg-config gives version $pc_version, the library another"
[ -e "$prefix/$libdir/liborvex32.so.$pc_version" ] || fail "no liborvex32.so.$pc_version in the prefix"

cp -r "$prefix/share/doc/orvex/examples" "$work/with-cmake-source"
if "$cmake" -S "$work/with-cmake-source" -B "$work/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
     >"$work/cmake.log" 2>&1 && "$cmake" --build "$work/with-cmake" >>"$work/cmake.log" 2>&1; then
  run_samples "$work/with-cmake" find_package
else
  fail "find_package: $(cat "$work/cmake.log")"
fi

# --- the library from Python: the installed wrapper finds the installed library by its soname.
xor=$prefix/share/orvex/examples/xor.csv
# One case after the other, and all at once.
predictions=$(clean LD_LIBRARY_PATH="$prefix/$libdir" PYTHONPATH="$prefix/share/doc/orvex/examples/python" "$python" -c "
import sys, orvex32
cases = [[0.9, 0.1], [0.1, 0.9], [0.2, 0.2], [0.7, 0.7]]
with orvex32.Model.from_csv(sys.argv[1]) as model:
    model.normalize()
    for case in cases:
        print(f'{model.predict(case, 0.3)[0]:.4f}')
    for outputs in model.predict_many(cases, 0.3):
        print(f'{outputs[0]:.4f}')" "$xor")
sample1_predictions=$(sed -n 's/^\t *[0-9.]*, *[0-9.]*, *\([0-9.]*\)$/\1/p' "$work/sample1.expected")
[ -n "$sample1_predictions" ] && [ "$predictions" = "$(printf '%s\n%s' "$sample1_predictions" "$sample1_predictions")" ] ||
  fail "the installed Python wrapper predicts '$predictions', sample1 '$sample1_predictions'"
many_predictions=$(sed -n 's/^ [0-9.]*  [0-9.]*  \([0-9.]*\)$/\1/p' "$work/predictmany.expected")
[ "$many_predictions" = "$sample1_predictions" ] ||
  fail "predictmany predicts '$many_predictions', sample1 '$sample1_predictions'"

# --- the Python package orvex, from the prefix's folder for the system Python's packages: its
# version and licence, and sample1's predictions.
if [ -n "$orvex_python" ]; then
  site=$(find "$prefix" -path '*/orvex/__init__.py' -printf '%h\n' | head -1)
  site=${site%/orvex}
  [ -n "$site" ] || fail "no Python package orvex in the prefix"
  orvex_predictions=$(clean PYTHONPATH="$site" "$orvex_python" -c "
import sys, importlib.metadata, orvex
assert orvex.__version__ == importlib.metadata.version('orvex') == sys.argv[2] + '.0', orvex.__version__
assert importlib.metadata.metadata('orvex')['License'] == 'MIT'
model = orvex.load(sys.argv[1], method='static', penalty=0.3, normalization='regular')
for value in model.predict([[0.9, 0.1], [0.1, 0.9], [0.2, 0.2], [0.7, 0.7]])[:, 0]:
    print(f'{value:.4f}')" "$xor" "$version" 2>&1)
  [ "$orvex_predictions" = "$sample1_predictions" ] ||
    fail "the installed package orvex predicts '$orvex_predictions', sample1 '$sample1_predictions'"
fi
for file in LICENSE copyright; do
  grep -q "Copyright.*The Orvex developers" "$prefix/share/doc/orvex/$file" || fail "share/doc/orvex/$file"
done

# --- the command-line tool from the prefix: its version, and a prediction on an installed example
# that gives sample1's numbers.
[ "$(clean "$prefix/bin/orvex-cli" --version)" = "orvex-cli $version" ] || fail "orvex-cli --version"
cli_predictions=$(clean "$prefix/bin/orvex-cli" predict "$xor" "$prefix/share/orvex/examples/xor-new.PRD" \
                    --method static --penalty 0.3 --normalization regular --quiet |
                  awk -F, 'NR > 1 { printf "%.4f\n", $3 }')
[ "$cli_predictions" = "$sample1_predictions" ] ||
  fail "the installed orvex-cli predicts '$cli_predictions', sample1 '$sample1_predictions'"

# --- manual pages: rendered without a warning, and orvex-cli's carries the usage of every command
# the program knows.
pages=(orvex-cli)
[ "$gui" = 1 ] && pages+=(orvex)
for page in "${pages[@]}"; do
  warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1) || warnings+=" (groff failed)"
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
page_text=$(zcat "$prefix/share/man/man1/orvex-cli.1.gz" | groff -man -Tascii -rLL=5000n -rHY=0 -P-cbou 2>/dev/null | squeeze)
commands=$(clean "$prefix/bin/orvex-cli" --help | awk '/^Commands:/ { listed = 1; next } /^$/ { listed = 0 } listed { print $1 }')
[ -n "$commands" ] || fail "orvex-cli --help lists no commands"
for command in $commands; do
  usage=$(clean "$prefix/bin/orvex-cli" "$command" --help | sed -n '1,/^$/p' | sed '1s/^Usage: //' | squeeze)
  [[ "$page_text" == *"$usage"* ]] || fail "the manual page of orvex-cli lacks: $usage"
done

# --- the interactive program and its place on the desktop.
if [ "$gui" = 1 ]; then
  [ "$(clean "$prefix/bin/orvex" --version)" = "orvex $version" ] || fail "orvex --version without a display"
  # Started with a model on the offscreen platform, it must still be running when the time is up.
  clean QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/orvex" "$xor" >/dev/null 2>&1
  [ $? -eq 124 ] || fail "orvex did not keep running"
  [ -f "$prefix/share/orvex/help/contents.html" ] || fail "no help contents in share/orvex/help"

  desktop=$prefix/share/applications/orvex.desktop
  messages=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$messages" ] || fail "orvex.desktop: $messages"
  grep -qx 'Exec=orvex %f' "$desktop" || fail "orvex.desktop does not start orvex with the file given"
  xmllint --noout "$prefix/share/mime/packages/orvex.xml" || fail "orvex.xml is not well-formed"
  # The MIME database made from our type, as the desktop makes it: the extension, the first byte and
  # the type the desktop entry opens.
  cp -r "$prefix/share/mime" "$work/mime"
  messages=$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1) && [ -z "$messages" ] || fail "update-mime-database: $messages"
  type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
  grep -qx "$type" "$work/mime/types" || fail "the type '$type' of orvex.desktop is not in the MIME database"
  grep -q ":$type:\*\.orv$" "$work/mime/globs2" || fail "*.orv is not of the type $type"
  grep -aq "$type" "$work/mime/magic" || fail "the first byte of a model file does not tell the type $type"

  icons=$prefix/share/icons/hicolor
  xmllint --noout "$icons/scalable/apps/orvex.svg" || fail "orvex.svg is not well-formed"
  for size in 16 24 32 48 64 128 256; do
    header=$(od -An -j16 -N8 -tx1 "$icons/${size}x$size/apps/orvex.png" 2>/dev/null | tr -d ' \n')
    [ "$header" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "no $size x $size PNG icon"
  done
fi

exit $failed
