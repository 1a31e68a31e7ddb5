# The demo configuration's modules as tarvik writes them (a byte-order mark, CR LF), the
# workspace the editors' own clients are tested in, and the questions asked there. Sourced by
# the editor tests with BRENN, CFPACK, TARVIK and SOURCE (the source folder) set; leaves
# WORKSPACE (removed on exit), `brenn` first on PATH, as the README's snippets call it, and CASES.
# shellcheck shell=bash disable=SC2034
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
WORKSPACE=$root/files
mkdir -p "$WORKSPACE" "$root/bin"
"$CFPACK" "$SOURCE/examples/configuration.txt" "$root/demo.cf" >/dev/null
"$TARVIK" --modules "$root/demo.cf" "$WORKSPACE" >/dev/null
ln -s "$(realpath "$BRENN")" "$root/bin/brenn"
export PATH=$root/bin:$PATH
# The editors' own files and brenn's index cache stay out of the user's folders.
export HOME=$root XDG_CONFIG_HOME=$root/.config XDG_DATA_HOME=$root/.data
export XDG_STATE_HOME=$root/.state XDG_CACHE_HOME=$root/.cache

# One question a line: the module, the line (from 1) and the name the cursor stands on, then the
# places of its definition and of its references with the definition, as "module:line", each
# of them at that name. The first asks at a call into another module, the second at a call whose
# definition stands on the first line, behind the byte-order mark, of a module the editor never
# opened, the third at a definition's own name.
CASES=(
  "Интерфейс.ЖурналПоставок.Модуль.txt|1|ОбновитьОстатки|ОбщийМодуль.Склад.Модуль.txt:5|ОбщийМодуль.Склад.Модуль.txt:5 Интерфейс.ЖурналПоставок.Модуль.txt:1 ОбщийМодуль.Склад.Модуль.txt:2"
  "Интерфейс.ФормаЗаказа.Модуль.txt|2|ЗарезервироватьМуку|ОбщийМодуль.Склад.Модуль.txt:1|ОбщийМодуль.Склад.Модуль.txt:1 Интерфейс.ФормаЗаказа.Модуль.txt:2"
  "ОбщийМодуль.Выпечка.Модуль.txt|1|РассчитатьЦену|ОбщийМодуль.Выпечка.Модуль.txt:1|ОбщийМодуль.Выпечка.Модуль.txt:1 Интерфейс.ФормаЗаказа.Модуль.txt:1"
)
