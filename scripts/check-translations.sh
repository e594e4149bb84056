#!/usr/bin/env bash
# Checks that every text of the program's sources has a finished translation in every
# translations/*.ts file: lupdate (see update-translations.sh) is run over copies of the files, and
# any message it leaves unfinished (a new or changed text) or marks vanished/obsolete (a text
# no longer in the sources) fails the check, naming the texts. The files themselves are not changed.
# Usage: scripts/check-translations.sh [LUPDATE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/translations"
cp "$root"/translations/*.ts "$work/translations/"
export LUPDATE="${1:-${LUPDATE:-/usr/lib/qt6/bin/lupdate}}"
KEEP_VANISHED=1 "$root/scripts/update-translations.sh" "$work"/translations/*.ts >/dev/null
status=0
for ts in "$work"/translations/*.ts; do
    bad="$(python3 - "$ts" <<'PY'
import sys, xml.etree.ElementTree as ET
for c in ET.parse(sys.argv[1]).getroot().iter('context'):
    for m in c.iter('message'):
        t = m.find('translation')
        kind = t.get('type')
        if kind in ('unfinished', 'vanished', 'obsolete') or not (t.text or '').strip():
            print(f"  {kind or 'empty'}: [{c.findtext('name')}] {m.findtext('source')!r}")
PY
)"
    if [ -n "$bad" ]; then
        echo "$(basename "$ts"): texts without a finished translation:"
        echo "$bad"
        status=1
    fi
done
[ $status -eq 0 ] && echo "Every text has a finished translation in: $(cd "$root/translations" && ls *.ts | tr '\n' ' ')"
exit $status
