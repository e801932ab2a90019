#!/usr/bin/env bash
# check-format.sh [SOURCE_ROOT]
# Checks every C++ file of the sources (.cpp, .h, build folders left out) against the root
# .clang-format with clang-format 14, the version that owns the project's layout, and names
# each file that is off it together with the first lines it would change. `clang-format-14
# -i FILE` puts a file right. Exit 1 when a file is off, 77 when clang-format-14 is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/..}" && pwd)
tool=$(command -v clang-format-14 || true)
if [[ -z "$tool" ]]; then
    echo "clang-format-14 is missing (scripts/packages.txt lists it)"
    exit 77
fi
# In a checkout the files git tracks or would add, elsewhere every one found; either way
# without those of build folders (a folder with a CMakeCache.txt).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' -t listed < <(git -C "$root" ls-files -z --cached --others --exclude-standard \
        -- '*.cpp' '*.h' | sed -z "s|^|$root/|" | sort -z)
    mapfile -t builds < <(find "$root" -maxdepth 3 -name CMakeCache.txt -printf '%h/\n')
    files=()
    for file in "${listed[@]}"; do
        for build in "${builds[@]}"; do
            [[ $file == "$build"* ]] && continue 2
        done
        files+=("$file")
    done
else
    mapfile -d '' -t files < <(find "$root" \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) \
        -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if ((${#files[@]} == 0)); then
    echo "no C++ file under $root"
    exit 1
fi
off=()
while IFS= read -r -d '' file; do
    off+=("$file")
done < <(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc 2>/dev/null || echo 2)" \
    "$tool" --style=file --dry-run -Werror 2>&1 >/dev/null |
    sed -n -E 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*$/\1/p' |
    sort -u | tr '\n' '\0')
if ((${#off[@]})); then
    for file in "${off[@]}"; do
        echo "off the project's layout: ${file#"$root"/}"
        "$tool" --style=file "$file" | diff -u "$file" - | sed -n 3,20p || true
    done
    echo "${#off[@]} of ${#files[@]} files are off .clang-format: run clang-format-14 -i on them"
    exit 1
fi
echo "all ${#files[@]} C++ files follow .clang-format"
