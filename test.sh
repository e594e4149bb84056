#!/usr/bin/env bash
# Builds the project and runs the whole test suite; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build
ctest --test-dir build --output-on-failure -j 2 --timeout 300
