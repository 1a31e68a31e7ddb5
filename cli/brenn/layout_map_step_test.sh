#!/bin/bash
# A configuration exported to files with a module of every kind, written here file by file: brenn
# xref finds each module under its identity, and the map step of the README (find, GNU parallel,
# brenn --json) reduced by xref --from-json gives the same answers as the direct run.
#   layout_map_step_test.sh BRENN
set -euo pipefail
brenn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "$1"
  shift
  for file in "$@"; do
    echo "--- $file"
    cat "$file"
  done
  exit 1
}

# module PATH IDENTITY [TEXT]: writes cfg/PATH, by default a procedure that calls the common module
# Общий, and notes the identity brenn must give it.
identities=()
module() {
  mkdir -p "cfg/$(dirname "$1")"
  printf '%s' "${3:-$'\xEF\xBB\xBFПроцедура П()\r\n\tОбщий.Записать();\r\nКонецПроцедуры\r\n'}" >"cfg/$1"
  identities+=("$2")
}

module CommonModules/Общий/Ext/Module.brn CommonModules.Общий \
  $'Процедура Записать() Экспорт\nКонецПроцедуры\nФункция ДляСервиса() Экспорт\nКонецФункции\n'
module CommonModules/Клиент/Ext/Module.brn CommonModules.Клиент \
  $'Процедура ПриНачале() Экспорт\n\tОбщий.Записать();\nКонецПроцедуры\n'
module Ext/ManagedApplicationModule.brn Configuration.ManagedApplicationModule \
  $'Процедура ПриНачалеРаботыСистемы()\n\tКлиент.ПриНачале();\nКонецПроцедуры\n'
module Ext/SessionModule.brn Configuration.SessionModule
module Ext/OrdinaryApplicationModule.brn Configuration.OrdinaryApplicationModule
module Ext/ExternalConnectionModule.brn Configuration.ExternalConnectionModule
module WebServices/Обмен/Ext/Module.brn WebServices.Обмен \
  $'Функция Получить()\n\tВозврат Общий.ДляСервиса();\nКонецФункции\n'
module HTTPServices/Api/Ext/Module.brn HTTPServices.Api
module Catalogs/Товары/Ext/ObjectModule.brn Catalogs.Товары.ObjectModule
module Catalogs/Товары/Ext/ManagerModule.brn Catalogs.Товары.ManagerModule \
  $'Функция Найти() Экспорт\n\tОбщий.Записать();\nКонецФункции\n'
module Catalogs/Товары/Forms/ФормаЭлемента/Ext/Form/Module.brn Catalogs.Товары.Forms.ФормаЭлемента \
  $'&НаКлиенте\nПроцедура П()\n\tСправочники.Товары.Найти();\n\tОбщий.Записать();\nКонецПроцедуры\n'
module Catalogs/Товары/Commands/Печать/Ext/CommandModule.brn Catalogs.Товары.Commands.Печать
module Documents/Заказ/Ext/ObjectModule.brn Documents.Заказ.ObjectModule
module Documents/Заказ/Ext/ManagerModule.brn Documents.Заказ.ManagerModule
module Documents/Заказ/Forms/ФормаДокумента/Ext/Form/Module.brn Documents.Заказ.Forms.ФормаДокумента
module Documents/Заказ/Commands/Провести/Ext/CommandModule.brn Documents.Заказ.Commands.Провести
module AccumulationRegisters/Остатки/Ext/RecordSetModule.brn AccumulationRegisters.Остатки.RecordSetModule
module AccumulationRegisters/Остатки/Ext/ManagerModule.brn AccumulationRegisters.Остатки.ManagerModule
module AccountingRegisters/Хозрасчетный/Ext/RecordSetModule.brn AccountingRegisters.Хозрасчетный.RecordSetModule
module CalculationRegisters/Начисления/Ext/RecordSetModule.brn CalculationRegisters.Начисления.RecordSetModule
module ChartsOfAccounts/Хозрасчетный/Ext/ObjectModule.brn ChartsOfAccounts.Хозрасчетный.ObjectModule
module ChartsOfCalculationTypes/Начисления/Ext/ObjectModule.brn ChartsOfCalculationTypes.Начисления.ObjectModule
module ChartsOfCharacteristicTypes/Свойства/Ext/ObjectModule.brn ChartsOfCharacteristicTypes.Свойства.ObjectModule
module BusinessProcesses/Согласование/Ext/ObjectModule.brn BusinessProcesses.Согласование.ObjectModule
module Tasks/Задача/Ext/ManagerModule.brn Tasks.Задача.ManagerModule
module ExchangePlans/Полный/Ext/ObjectModule.brn ExchangePlans.Полный.ObjectModule
module DocumentJournals/Журнал/Ext/ManagerModule.brn DocumentJournals.Журнал.ManagerModule
module FilterCriteria/ПоТовару/Ext/ManagerModule.brn FilterCriteria.ПоТовару.ManagerModule
module Sequences/Движения/Ext/RecordSetModule.brn Sequences.Движения.RecordSetModule
module Constants/Валюта/Ext/ValueManagerModule.brn Constants.Валюта.ValueManagerModule
module Constants/Валюта/Ext/ManagerModule.brn Constants.Валюта.ManagerModule
module Enums/Статусы/Ext/ManagerModule.brn Enums.Статусы.ManagerModule
module Reports/Продажи/Ext/ObjectModule.brn Reports.Продажи.ObjectModule
module Reports/Продажи/Forms/ФормаОтчета/Ext/Form/Module.brn Reports.Продажи.Forms.ФормаОтчета
module DataProcessors/Загрузка/Ext/ObjectModule.brn DataProcessors.Загрузка.ObjectModule
module DataProcessors/Загрузка/Forms/Форма/Ext/Form/Module.brn DataProcessors.Загрузка.Forms.Форма
module InformationRegisters/Цены/Ext/RecordSetModule.brn InformationRegisters.Цены.RecordSetModule
module CommonForms/Настройки/Ext/Form/Module.brn CommonForms.Настройки
module CommonCommands/Обновить/Ext/CommandModule.brn CommonCommands.Обновить
module SettingsStorages/Варианты/Ext/ManagerModule.brn SettingsStorages.Варианты.ManagerModule
module SettingsStorages/Варианты/Forms/Выбор/Ext/Form/Module.brn SettingsStorages.Варианты.Forms.Выбор
# Descriptions, help and pictures are no modules, and are passed over without a word.
for other in Configuration.xml Catalogs/Товары.xml Catalogs/Товары/Ext/Help/ru.html \
  Catalogs/Товары/Forms/ФормаЭлемента/Ext/Form.xml CommonPictures/Лого/Ext/Picture/Picture.png; do
  mkdir -p "cfg/$(dirname "$other")"
  printf '<x/>' >"cfg/$other"
done

"$brenn" xref cfg >direct.txt 2>direct.err || fail "brenn xref cfg failed" direct.txt direct.err
[ ! -s direct.err ] || fail "brenn xref cfg told of trouble" direct.err
grep -q "^xref: ${#identities[@]} modules, .* 0 errors, 0 warnings .* 0 never called, 0 called only from their own module$" \
  direct.txt || fail "not every module was found, or a call not resolved" direct.txt
for identity in "${identities[@]}"; do
  case $identity in
  CommonModules.Общий) continue ;;
  esac
  grep -q "^cfg/.*called by $identity\." direct.txt || fail "no call from $identity" direct.txt
done

# The map step over the files find lists, in the walk's order; then the reduce step.
find cfg -type f -path '*/Ext/*Module.*' | LC_ALL=C sort >files.txt
parallel -k -X -j3 -n 7 "$brenn" --json -q --common-modules-from=cfg <files.txt >all.jsonl
"$brenn" --json --common-modules-from=cfg cfg >walked.jsonl 2>/dev/null
cmp -s all.jsonl walked.jsonl || fail "the map step's lines differ from brenn's over the folder" \
  all.jsonl walked.jsonl
"$brenn" xref --from-json all.jsonl >reduced.txt
cmp -s direct.txt reduced.txt || fail "the reduce step answers otherwise" direct.txt reduced.txt
"$brenn" xref --json cfg >direct.jsonl
"$brenn" xref --json all.jsonl >reduced.jsonl
cmp -s direct.jsonl reduced.jsonl || fail "the reduce step's JSON differs" direct.jsonl reduced.jsonl
"$brenn" diff cfg all.jsonl >diff.txt || fail "the folder and its saved lines differ" diff.txt
