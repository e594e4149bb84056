#!/usr/bin/env bash
# Brings the translation files up to date with the texts of the program's sources (Qt's lupdate):
# new texts are added unfinished, texts no longer in the sources are marked vanished, and every
# text keeps its context (the core's module, the window's class, "console", "command line") and
# the places it is used, which Qt Linguist shows the translator.
# Texts no longer in the sources are dropped (KEEP_VANISHED=1 keeps them, marked vanished).
# Usage: scripts/update-translations.sh [TS_FILE...]   (default: translations/*.ts)
# The core marks its texts with Bench::Tr(context, text) and, in tables, TrNoop(context, text);
# the options below teach lupdate both. The simulator and the developer tools are not translated.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
[ -x "$lupdate" ] || lupdate="$(command -v lupdate)"
if [ $# -eq 0 ]; then set -- "$root"/translations/*.ts; fi
cd "$root"
drop=(-no-obsolete)
[ "${KEEP_VANISHED:-0}" = 1 ] && drop=()
exec "$lupdate" -silent "${drop[@]}" -locations relative -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrNoop \
    -I src -extensions cpp,h src/core src/platform src/gui src/app $(ls -d src/service 2>/dev/null) -ts "$@"
