#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
# The users' world: a Spanish desktop in Spain's time zone, so that a number or date that follows the
# desktop instead of its file's format fails here, not at a firm.
export TZ=Europe/Madrid LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
