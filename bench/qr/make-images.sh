#!/usr/bin/env bash
# Writes the images bench_qr reads: a 1920x1080 screenshot-like PNG with a QR among other drawing, and a
# 20000x20000 PNG that must be refused. Usage: bench/qr/make-images.sh BUILD_DIR OUT_DIR; then bench_qr OUT_DIR.
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
"$build/bench/qr/bench_qr" --write-images "$out"
ls -l "$out"
