#!/usr/bin/env bash
# Lists every #include in src/ that points from a lower layer to a higher one (or sideways to a
# layer it does not stand on), and every Qt header the core includes. Prints nothing and exits 0
# when there is none; otherwise one line per include and exit status 1.
#   scripts/check-layers.sh [SRC_DIR]           check (default: src/ of this checkout)
#   scripts/check-layers.sh --graph [SRC_DIR]   the include counts from folder to folder
# The table below is the layering (docs/architecture.md says the same in words); the build holds
# the core to it as well, one library per layer.
set -euo pipefail

graph=0
if [ "${1:-}" = "--graph" ]; then
    graph=1
    shift
fi
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
[ -d "$src" ] || { echo "check-layers: no folder $src" >&2; exit 2; }

# Each layer and the layers directly below it; a layer may include its own headers and those of
# every layer below it, directly or not.
declare -A below=(
    [core/wire]=""
    [core/bench]="core/wire"
    [core/images]="core/bench"
    [core/maint]="core/bench"
    [core/chips]="core/images core/maint"
    [core/options]="core/chips"
    [core/settings]="core/options"
    [core/link]="core/settings core/maint"
    [core/jobs]="core/link"
    [core/app]="core/jobs"
    [platform]="core/app"
    [gui]="platform"
    [service]="platform"
    [app]="gui service"
    [sim]="core/wire"
)

# The layers a layer may include: itself and everything below it.
declare -A allowed=()
closure() {
    local layer=$1 seen=" $1 " queue=($1) next
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        for l in ${below[$next]}; do
            case "$seen" in *" $l "*) ;; *) seen+="$l "; queue+=("$l") ;; esac
        done
    done
    allowed[$layer]=$seen
}
for layer in "${!below[@]}"; do closure "$layer"; done

# Sets `layer` to the layer of a path below src/ ("core/link/commands.h" -> core/link); empty
# when the path names no folder.
layer_of() {
    local path=$1
    case "$path" in
        core/*/*) path=${path#core/}; layer="core/${path%%/*}" ;;
        */*) layer="${path%%/*}" ;;
        *) layer="" ;;
    esac
}

status=0
declare -A edges=() checked=()
while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    layer_of "$rel"
    if [ -z "$layer" ] || [ -z "${below[$layer]+x}" ]; then
        echo "$rel: folder ${layer:-of $rel} is not in the layer table of scripts/check-layers.sh"
        status=1
    fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0)

while IFS= read -r hit; do
    rel=${hit#"$src"/}
    file=${rel%%:*}
    rest=${rel#*:}
    line=${rest%%:*}
    text=${rest#*:}
    layer_of "$file"
    from=$layer
    [ -n "$from" ] && [ -n "${below[$from]+x}" ] || continue
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        layer_of "$target"
        to=$layer
        # A name without a folder is beside the including file.
        [ -n "$to" ] && [ -n "${below[$to]+x}" ] || to=$from
        edges["$from -> $to"]=$(( ${edges["$from -> $to"]:-0} + 1 ))
        case "${allowed[$from]}" in
            *" $to "*) ;;
            *)
                echo "$file:$line: includes \"$target\" ($from may include:${allowed[$from]% })"
                status=1
                ;;
        esac
    elif [[ $from == core/* && $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[^>]*)\> ]]; then
        echo "$file:$line: includes <${BASH_REMATCH[1]}> (the core is plain C++: no Qt)"
        status=1
    fi
done < <(grep -rn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
              '^[[:space:]]*#[[:space:]]*include' "$src" | sort -t: -k1,1 -k2,2n)

if [ "$graph" -eq 1 ]; then
    for edge in "${!edges[@]}"; do
        a=${edge%% -> *}
        b=${edge##* -> }
        [ "$a" = "$b" ] || printf '%-30s %4d\n' "$edge" "${edges[$edge]}"
    done | sort
fi
exit "$status"
