#!/bin/bash
# The git recipes in a scratch repository: hunk headers that name the procedure (both languages),
# a container's diff as text through brenn show, and the pre-commit hook run by Debian's
# pre-commit from a hook repository cloned from a local path.
#   git_integration_test.sh BRENN CFPACK SOURCE_DIR WORK
set -euo pipefail
brenn=$1 cfpack=$2 source=$3 work=$4
rm -rf "$work"
mkdir -p "$work/bin"
ln -s "$brenn" "$work/bin/brenn"
export PATH=$work/bin:$PATH HOME=$work PRE_COMMIT_HOME=$work/pre-commit-cache
git config --global user.name tester
git config --global user.email tester@example.invalid
git config --global init.defaultBranch main

fail() {
  echo "git_integration_test: $*" >&2
  exit 1
}

repo=$work/configuration
mkdir -p "$repo/CommonModules/Склад/Ext" "$repo/CommonModules/Orders/Ext"
cd "$repo"
git init -q
"$source/cli/brenn/git/brenn-git-setup"
printf 'Процедура Зарезервировать(Заказ) Экспорт\r\n\tА = 1;\r\n\tБ = 2;\r\n\tВ = 3;\r\n\tГ = 4;\r\n\tД = 5;\r\nКонецПроцедуры\r\n' \
  >CommonModules/Склад/Ext/Module.brn
printf 'Procedure Post(Order) Export\r\n\tA = 1;\r\n\tB = 2;\r\n\tC = 3;\r\n\tD = 4;\r\n\tСклад.Зарезервировать(Order);\r\nEndProcedure\r\n' \
  >CommonModules/Orders/Ext/Module.brn
git add -A
git commit -qm first

# Hunk headers name the definition a change lies in.
sed -i 's/Д = 5/Д = 6/' CommonModules/Склад/Ext/Module.brn
sed -i 's/D = 4/D = 5/' CommonModules/Orders/Ext/Module.brn
diff=$(git diff)
grep -q '^@@ .* @@ Процедура Зарезервировать(Заказ) Экспорт' <<<"$diff" ||
  fail "no Russian procedure in the hunk header: $diff"
grep -q '^@@ .* @@ Procedure Post(Order) Export' <<<"$diff" ||
  fail "no English procedure in the hunk header: $diff"
git commit -qam second

# A container's change shows as the module text that changed.
"$cfpack" "$source/examples/configuration.txt" demo.cf >/dev/null
git add demo.cf
git commit -qm container
sed 's/Изделие.Остаток = 0;/Изделие.Остаток = -1;/' "$source/examples/configuration.txt" >changed.txt
grep -q 'Изделие.Остаток = -1;' changed.txt || fail "the demo description has no line to change"
"$cfpack" changed.txt demo.cf >/dev/null
rm changed.txt
diff=$(git diff demo.cf)
grep -q '^-	Изделие.Остаток = 0;' <<<"$diff" || fail "no old line of the container: $diff"
grep -q '^+	Изделие.Остаток = -1;' <<<"$diff" || fail "no new line of the container: $diff"
git commit -qam "container changed"
git log -p -1 demo.cf | grep -q '^+	Изделие.Остаток = -1;' || fail "git log -p shows no module line"

# The hook, from a hook repository cloned from a local path.
hooks=$work/hooks
mkdir -p "$hooks"
cp "$source/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" init -q
git -C "$hooks" add -A
git -C "$hooks" commit -qm hooks
cat >.pre-commit-config.yaml <<YAML
repos:
  - repo: file://$hooks
    rev: $(git -C "$hooks" rev-parse HEAD)
    hooks:
      - id: brenn-check
YAML
# A problem the configuration has had before, in a file the commits below do not touch.
printf 'Процедура Лишняя()\r\n\tСклад.Нет();\r\nКонецПроцедуры\r\n' >>CommonModules/Склад/Ext/Module.brn
git add .pre-commit-config.yaml CommonModules/Склад/Ext/Module.brn
git commit -qm "pre-commit configuration"
pre-commit install >/dev/null

# A staged call of a procedure that does not exist stops the commit; the message names it.
sed -i 's/Склад.Зарезервировать(Order)/Склад.Списать(Order)/' CommonModules/Orders/Ext/Module.brn
git add CommonModules/Orders/Ext/Module.brn
if output=$(git commit -qm broken 2>&1); then
  fail "the hook let a call of a missing procedure through"
fi
grep -q 'Orders/Ext/Module.brn:6:2: error: Склад.Списать reaches no procedure' <<<"$output" ||
  fail "the hook did not name the call: $output"
# A fixed call passes: the staged file is checked against the whole configuration, whose
# problems in other files are not the commit's.
sed -i 's/Склад.Списать(Order)/Склад.Зарезервировать(Order)/; s/A = 1/A = 2/' \
  CommonModules/Orders/Ext/Module.brn
git add CommonModules/Orders/Ext/Module.brn
output=$(git commit -qm fixed 2>&1) || fail "the hook refused a good change: $output"
grep -q 'Passed' <<<"$output" || fail "the hook did not run: $output"
echo ok
