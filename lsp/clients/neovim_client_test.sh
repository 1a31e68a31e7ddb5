#!/bin/bash
# Neovim's own client against brenn lsp, headless, on a small configuration in the exported
# layout: the definition and references of a call to a common module's export.
# Usage: neovim_client_test.sh BRENN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/CommonModules/Склад/Ext" "$root/Documents/Заказ/Ext"
printf '%s\r\n' '// Списывает товар.' 'Функция Списать(Знач Товар) Экспорт' 'КонецФункции' \
  >"$root/CommonModules/Склад/Ext/Module.brn"
printf '%s\r\n' 'Процедура Провести()' '	Склад.Списать(1);' '	Склад.Списать(2);' 'КонецПроцедуры' \
  >"$root/Documents/Заказ/Ext/ObjectModule.brn"
export BRENN=$1 ROOT=$root FILE=Documents/Заказ/Ext/ObjectModule.brn LINE=2 CHARACTER=9
export DEFINITION=CommonModules/Склад/Ext/Module.brn:1
export REFERENCES="CommonModules/Склад/Ext/Module.brn:1 $FILE:1 $FILE:2"
# Neovim's own files and brenn's index cache stay out of the user's folders.
export XDG_CONFIG_HOME=$root/.config XDG_DATA_HOME=$root/.data XDG_STATE_HOME=$root/.state
export XDG_CACHE_HOME=$root/.cache
timeout 60 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim_client.lua" </dev/null
echo "neovim client: definition and references as expected"
