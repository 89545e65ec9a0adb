#!/usr/bin/env bash
# The screenshots of the checker's pages that the READMEs show: the writer's chapter in
# examples/review and the translation in examples/translation, each in English and in Japanese,
# taken by headless Chromium (with a Japanese font: Debian's fonts-noto-cjk).
#
#     bash tests/browser/screenshots.sh [CHECKER]
#
# CHECKER: the built story2ini-check (build/test/story2ini-check when none is given).
set -euo pipefail
cd "$(dirname "$0")/../.."
checker=$(realpath "${1:-build/test/story2ini-check}")
browser=$(command -v chromium || command -v chromium-browser)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot FOLDER LANGUAGE HEIGHT IMAGE [OPTION...]: the page of FOLDER's story.txt, its top HEIGHT
# pixels.
shot() {
  local folder=$1 language=$2 height=$3 image=$4
  shift 4
  rm -rf "$work/story"
  cp -r "$folder" "$work/story"
  (cd "$work/story" && LC_ALL=$language LANG=$language "$checker" --html=page.html "$@" \
     >/dev/null) || true
  HOME=$work "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$work/profile" --window-size=1100,"$height" --screenshot="$work/shot.png" \
    "file://$work/story/page.html" 2>/dev/null
  cp "$work/shot.png" "$image"
  echo "$image"
}

shot examples/review C.UTF-8 1300 examples/review/page.png
shot examples/review ja_JP.UTF-8 1300 examples/review/page.ja.png
shot examples/translation C.UTF-8 1250 examples/translation/page.png --like=original.txt
shot examples/translation ja_JP.UTF-8 1250 examples/translation/page.ja.png --like=original.txt
