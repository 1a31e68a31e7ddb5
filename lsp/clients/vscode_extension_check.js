// Checks an extension folder as VS Code would take it, short of VS Code itself: its script
// type-checked against VS Code's API typings and the client library's, strictly, and its
// manifest against the script and the library (the language it contributes is the one it
// activates on and selects, the engine it asks for is one the library runs on).
// Usage: node vscode_extension_check.js FOLDER (with the npm packages in FOLDER/node_modules)
'use strict';
const fs = require('fs');
const path = require('path');

const folder = path.resolve(process.argv[2]);
const modules = path.join(folder, 'node_modules');
const ts = require(path.join(modules, 'typescript'));
const semver = require(path.join(modules, 'semver'));
const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
const library = require(path.join(modules, 'vscode-languageclient', 'package.json'));
const script = path.join(folder, manifest.main);
const problems = [];

const program = ts.createProgram([script], {
  allowJs: true, checkJs: true, noEmit: true, strict: true, module: ts.ModuleKind.CommonJS,
  target: ts.ScriptTarget.ES2020, moduleResolution: ts.ModuleResolutionKind.Node10,
  types: ['node', 'vscode'], typeRoots: [path.join(modules, '@types')],
});
for (const diagnostic of ts.getPreEmitDiagnostics(program)) {
  const text = ts.flattenDiagnosticMessageText(diagnostic.messageText, '\n');
  const where = diagnostic.file ?
    diagnostic.file.getLineAndCharacterOfPosition(diagnostic.start ?? 0).line + 1 + ': ' : '';
  problems.push(`${manifest.main}:${where}${text}`);
}

const [language] = manifest.contributes?.languages ?? [];
if (!language?.id) {
  problems.push('the manifest contributes no language');
} else {
  if (!(manifest.activationEvents ?? []).includes(`onLanguage:${language.id}`))
    problems.push(`the extension does not activate on onLanguage:${language.id}`);
  if (!fs.readFileSync(script, 'utf8').includes(`language: '${language.id}'`))
    problems.push(`${manifest.main} selects no documents of the language '${language.id}'`);
}
const engine = manifest.engines?.vscode;
if (!engine || !semver.subset(engine, library.engines.vscode))
  problems.push(`the engine ${engine} is not within ${library.engines.vscode}, which ` +
                `vscode-languageclient ${library.version} needs`);
const wanted = manifest.dependencies?.['vscode-languageclient'];
if (!wanted || !semver.satisfies(library.version, wanted))
  problems.push(`the dependency ${wanted} on vscode-languageclient is not the ${library.version} checked`);

if (problems.length) {
  console.error(problems.map((problem) => 'vscode extension: ' + problem).join('\n'));
  process.exit(1);
}
console.log('vscode extension: the script and the manifest agree with the API and the library');
