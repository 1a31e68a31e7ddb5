#!/bin/bash
# Draws Neovim using brenn lsp, as lsp/README.md shows it: a small configuration in the exported
# layout opened in Neovim inside tmux, the references of a call listed, the call's hover shown,
# the screen captured as text and drawn into a PNG by ImageMagick. The modules end their lines
# with LF alone: Neovim shows the CR of CR LF files in the references list as "^M".
# Usage: neovim_picture.sh BRENN PICTURE.png
set -euo pipefail
brenn=$(realpath "$1")
picture=$2
root=$(mktemp -d)
session=brenn-lsp-picture-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$root"' EXIT

module() {
  mkdir -p "$(dirname "$root/$1")"
  printf '%s\n' "${@:2}" >"$root/$1"
}
module CommonModules/Склад/Ext/Module.brn \
  '#Область ПрограммныйИнтерфейс' '' \
  '// Списывает товар со склада заказа и возвращает остаток.' '//' \
  '// Параметры:' '//  Заказ      - ДокументСсылка.Заказ - заказ, по которому списывается товар.' \
  '//  Количество - Число - сколько списать; 0 - всё.' '//' \
  '&НаСервере' 'Функция Списать(Знач Заказ, Количество = 0) Экспорт' \
  '	Остаток = ОстатокНаСкладе(Заказ.Склад);' '	Возврат Остаток - Количество;' 'КонецФункции' '' \
  '#КонецОбласти' '' 'Функция ОстатокНаСкладе(Склад)' '	Возврат 0;' 'КонецФункции'
module CommonModules/ОбщегоНазначения/Ext/Module.brn \
  'Функция ОбщийМодуль(Имя) Экспорт' '	Возврат Вычислить(Имя);' 'КонецФункции'
module Documents/Заказ/Ext/ObjectModule.brn \
  '#Область ОбработчикиСобытий' '' 'Процедура ОбработкаПроведения(Отказ, Режим)' \
  '	Для Каждого Строка Из Товары Цикл' '		Остаток = Склад.Списать(ЭтотОбъект, Строка.Количество);' \
  '		Если Остаток < 0 Тогда' '			Отказ = Истина;' '		КонецЕсли;' '	КонецЦикла;' \
  'КонецПроцедуры' '' '#КонецОбласти'
module Documents/Возврат/Ext/ObjectModule.brn \
  'Процедура ОбработкаПроведения(Отказ, Режим)' '	Склад.Списать(Основание, -Количество);' \
  'КонецПроцедуры'
module Documents/Заказ/Forms/ФормаДокумента/Ext/Form/Module.brn \
  '&НаСервере' 'Процедура СписатьНаСервере()' \
  '	МодульСклад = ОбщегоНазначения.ОбщийМодуль("Склад");' \
  '	МодульСклад.Списать(Объект.Ссылка);' 'КонецПроцедуры'

cat >"$root/init.lua" <<LUA
vim.o.number = true
vim.o.termguicolors = false
vim.lsp.buf_attach_client(0, vim.lsp.start_client({
  name = 'brenn', cmd = {'$brenn', 'lsp'}, root_dir = '$root'}))
LUA
tmux new-session -d -s "$session" -x 100 -y 30 \
  "cd '$root' && XDG_CONFIG_HOME='$root' XDG_DATA_HOME='$root' XDG_STATE_HOME='$root' nvim -u NONE -i NONE -n -c 'luafile $root/init.lua' Documents/Заказ/Ext/ObjectModule.brn"
keys() { tmux send-keys -t "$session" "$@"; sleep 1; }
sleep 2
keys ':call cursor(5, 1) | call search("Списать")' Enter
keys ':lua vim.lsp.buf.references()' Enter
keys ':wincmd p' Enter
keys ':lua vim.lsp.buf.hover()' Enter
tmux capture-pane -p -t "$session" >"$root/screen.txt"
lines=$(wc -l <"$root/screen.txt")
# The text is drawn onto a canvas of the screen's size: a label sized from its text is refused by
# the system's policy for ImageMagick, and so is label:@FILE.
convert -size 940x$((lines * 18 + 24)) xc:'#1d1f21' -font DejaVu-Sans-Mono -pointsize 15 \
  -fill '#e0e0e0' -annotate +12+20 "$(sed 's/%/%%/g; s/\\/\\\\/g' "$root/screen.txt")" "$picture"
