// The server driven by the protocol's own client library, as editors built on it drive it: the
// lifecycle and its exit codes, progress and cancellation, broken messages, and the navigation
// answers, on a small configuration written here and on a generated one checked against
// brenn xref --json; the index cache across restarts; and diagnostics that follow the edits.
// Usage: node scripted_client_test.js BRENN CONFIGURATION_WRITER|- WORK_FOLDER
// (with "-" for the writer, the generated configuration is left out).
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const url = require('url');
const rpc = require('vscode-languageserver-protocol/node');

const [brenn, writer, work] = process.argv.slice(2);

function write(root, name, text) {
  const file = path.join(root, name);
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, text);
  return file;
}

const uriOf = (file) => url.pathToFileURL(file).href;

// A server on a configuration, with a client connection to it and what it sent unasked.
function start(root, args = []) {
  const server = childProcess.spawn(brenn, ['lsp', ...args], {stdio: ['pipe', 'pipe', 'pipe']});
  const connection = rpc.createProtocolConnection(new rpc.StreamMessageReader(server.stdout),
                                                  new rpc.StreamMessageWriter(server.stdin));
  const seen = {progress: [], created: [], log: '', diagnostics: {}};
  server.stderr.on('data', (data) => seen.log += data.toString());
  connection.onNotification(rpc.PublishDiagnosticsNotification.type,
                            (params) => seen.diagnostics[params.uri] = params.diagnostics);
  connection.onRequest(rpc.WorkDoneProgressCreateRequest.type, (params) => {
    seen.created.push(params.token);
    return null;
  });
  connection.onProgress(rpc.WorkDoneProgress.type, 'brenn-index',
                        (value) => seen.progress.push(value.kind));
  connection.listen();
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const initialize = (capabilities = {}) =>
      connection.sendRequest(rpc.InitializeRequest.type,
                             {processId: process.pid, rootUri: uriOf(root), capabilities});
  return {server, connection, seen, exited, initialize};
}

async function stop(client) {
  await client.connection.sendRequest(rpc.ShutdownRequest.type);
  await client.connection.sendNotification(rpc.ExitNotification.type);
  assert.strictEqual(await client.exited, 0, 'exit after shutdown');
  client.connection.dispose();
}

const at = (file, line, character) =>
    ({textDocument: {uri: uriOf(file)}, position: {line, character}});
const place = (location) => `${path.basename(path.dirname(path.dirname(url.fileURLToPath(
    location.uri))))}@${location.range.start.line}:${location.range.start.character}`;

async function smallConfiguration() {
  const root = path.join(work, 'small');
  fs.rmSync(root, {recursive: true, force: true});
  const store = write(root, 'CommonModules/Склад/Ext/Module.brn', [
    '#Область ПрограммныйИнтерфейс', '// Списывает товар со склада.', '&НаСервере',
    'Функция Списать(Знач Товар, Количество = 1) Экспорт', '\tВозврат Остаток(Товар);',
    'КонецФункции', '#КонецОбласти', 'Функция Остаток(Товар)', 'КонецФункции', ''
  ].join('\r\n'));
  write(root, 'CommonModules/ОбщегоНазначения/Ext/Module.brn',
        'Функция ОбщийМодуль(Имя) Экспорт\r\nКонецФункции\r\n');
  // A lone CR before the calls: the protocol counts a line the analyzer does not.
  const order = write(root, 'Documents/Заказ/Ext/ObjectModule.brn',
                      'Процедура Провести()\r\n\tА = 1;\r\tСклад.Списать(1);\r\n' +
                          '\tМодуль = ОбщегоНазначения.ОбщийМодуль("Склад");\r\n' +
                          '\tМодуль.Списать(2);\r\nКонецПроцедуры\r\n');
  write(root, 'Catalogs/Битый/Ext/ManagerModule.brn', 'Процедура Сломана(\r\n');

  // Started as a client that names its transport starts it.
  const client = start(root, ['--stdio']);
  const init = await client.initialize({window: {workDoneProgress: true}});
  assert.strictEqual(init.capabilities.positionEncoding, 'utf-16');
  assert.ok(init.capabilities.callHierarchyProvider);
  await client.connection.sendNotification(rpc.InitializedNotification.type, {});
  const c = client.connection;

  const definition = await c.sendRequest(rpc.DefinitionRequest.type, at(order, 2, 9));
  assert.strictEqual(place(definition), 'Склад@3:8');
  const byName = await c.sendRequest(rpc.DefinitionRequest.type, at(order, 4, 10));
  assert.strictEqual(place(byName), 'Склад@3:8');
  const references = await c.sendRequest(rpc.ReferencesRequest.type,
                                         {...at(store, 3, 10), context: {includeDeclaration: true}});
  assert.deepStrictEqual(references.map(place), ['Склад@3:8', 'Заказ@2:7', 'Заказ@4:8']);
  const callers = await c.sendRequest(rpc.ReferencesRequest.type,
                                      {...at(store, 3, 10), context: {includeDeclaration: false}});
  assert.strictEqual(callers.length, 2);

  const items = await c.sendRequest(rpc.CallHierarchyPrepareRequest.type, at(store, 4, 3));
  assert.strictEqual(items[0].name, 'Списать');
  const incoming = await c.sendRequest(rpc.CallHierarchyIncomingCallsRequest.type, {item: items[0]});
  assert.deepStrictEqual(incoming.map((call) => [call.from.name, call.fromRanges.length]),
                         [['Провести', 2]]);
  const outgoing = await c.sendRequest(rpc.CallHierarchyOutgoingCallsRequest.type, {item: items[0]});
  assert.deepStrictEqual(outgoing.map((call) => call.to.name), ['Остаток']);

  const hover = await c.sendRequest(rpc.HoverRequest.type, at(order, 2, 9));
  assert.match(hover.contents.value, /&НаСервере\nФункция Списать\(Знач Товар, Количество = 1\) Экспорт/);
  assert.match(hover.contents.value, /Списывает товар со склада\./);

  const symbols = await c.sendRequest(rpc.DocumentSymbolRequest.type,
                                      {textDocument: {uri: uriOf(store)}});
  assert.deepStrictEqual(symbols.map((s) => [s.name, (s.children || []).map((d) => d.name)]),
                         [['ПрограммныйИнтерфейс', ['Списать']], ['Остаток', []]]);
  const found = await c.sendRequest(rpc.WorkspaceSymbolRequest.type, {query: 'сПиС'});
  assert.deepStrictEqual(found.map((s) => s.name), ['Списать']);
  // The module that failed to parse is in the workspace, with nothing in it.
  const broken = path.join(root, 'Catalogs/Битый/Ext/ManagerModule.brn');
  assert.deepStrictEqual(
      await c.sendRequest(rpc.DocumentSymbolRequest.type, {textDocument: {uri: uriOf(broken)}}), []);

  await assert.rejects(c.sendRequest('brenn/nothing', {}), {code: -32601});
  assert.deepStrictEqual(client.seen.created, ['brenn-index']);
  assert.deepStrictEqual(client.seen.progress.filter((k) => k !== 'report'), ['begin', 'end']);
  await stop(client);

  // Without shutdown, exit says so.
  const abrupt = start(root);
  await abrupt.initialize();
  await abrupt.connection.sendNotification(rpc.ExitNotification.type);
  assert.strictEqual(await abrupt.exited, 1, 'exit without shutdown');
  abrupt.connection.dispose();
}

// Raw bytes on the server's input: each broken message gets its error, and stdout holds nothing
// but framed messages.
async function brokenMessages() {
  const server = childProcess.spawn(brenn, ['lsp'], {stdio: ['pipe', 'pipe', 'pipe']});
  let output = Buffer.alloc(0);
  server.stdout.on('data', (data) => output = Buffer.concat([output, data]));
  const frame = (text) => `Content-Length: ${Buffer.byteLength(text)}\r\n\r\n${text}`;
  server.stdin.write('Content-Length: twelve\r\n\r\n');
  server.stdin.write(frame('{"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}}'));
  server.stdin.write(frame('{broken'));
  server.stdin.write(frame('{"jsonrpc":"2.0","id":2,"method":"initialize","params":{"capabilities":{}}}'));
  server.stdin.write(frame('{"jsonrpc":"2.0","id":3,"method":"shutdown"}'));
  server.stdin.end(frame('{"jsonrpc":"2.0","method":"exit"}'));
  const code = await new Promise((resolve) => server.on('exit', resolve));
  assert.strictEqual(code, 0);
  const messages = [];
  let rest = output.toString('latin1');
  while (rest.length > 0) {
    const header = /^Content-Length: (\d+)\r\n\r\n/.exec(rest);
    assert.ok(header, `not a framed message: ${rest.slice(0, 40)}`);
    const start = header[0].length;
    messages.push(JSON.parse(Buffer.from(rest.slice(start, start + Number(header[1])), 'latin1')));
    rest = rest.slice(start + Number(header[1]));
  }
  assert.deepStrictEqual(messages.map((m) => m.error ? `${m.id}:${m.error.code}` : `${m.id}:ok`),
                         ['null:-32600', '1:-32002', 'null:-32700', '2:ok', '3:ok']);
}

// A generated configuration: every definition's callers as xref gives them, each caller's
// definition back at the definition, and requests cancelled while the index is built.
async function generatedConfiguration() {
  const root = path.join(work, 'generated');
  fs.rmSync(root, {recursive: true, force: true});
  childProcess.execFileSync(writer, [root, '300']);
  const records = childProcess.execFileSync(brenn, ['xref', '--json', root], {maxBuffer: 1 << 28})
                      .toString().split('\n').filter((line) => line).map(JSON.parse)
                      .filter((r) => r.record === 'definition' && r.callers.length > 0);
  assert.ok(records.length > 100);
  const client = start(root, ['-j', '2']);
  await client.initialize({general: {positionEncodings: ['utf-8', 'utf-16']}});
  await client.connection.sendNotification(rpc.InitializedNotification.type, {});
  const c = client.connection;
  // Sent behind the indexing and cancelled at once: answered as cancelled, not answered late.
  const source = new rpc.CancellationTokenSource();
  const cancelled = c.sendRequest(rpc.WorkspaceSymbolRequest.type, {query: 'а'}, source.token);
  source.cancel();
  await assert.rejects(cancelled, {code: -32800});
  // Under Wine, brenn.exe names the files under the folder with Windows separators.
  const unix = (file) => file.replace(/\\/g, '/');
  const key = (file, line) => `${path.resolve(unix(file))}:${line}`;
  // The place of a definition's name, its columns in UTF-8 as initialize agreed.
  const definitionAt = (record) => {
    const file = path.resolve(unix(record.file));
    const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
    const column = Buffer.byteLength(lines[record.line - 1].split(record.name)[0]);
    return at(file, record.line - 1, column + 1);
  };
  for (const record of records.filter((_, i) => i % 7 === 0)) {
    const file = path.resolve(unix(record.file));
    const found = await c.sendRequest(rpc.ReferencesRequest.type,
                                      {...definitionAt(record), context: {includeDeclaration: false}});
    const got = found.map((l) => key(url.fileURLToPath(l.uri), l.range.start.line + 1));
    assert.deepStrictEqual(new Set(got), new Set(record.callers.map((r) => key(r.file, r.line))),
                           `callers of ${record.module}.${record.name}`);
    const back = await c.sendRequest(rpc.DefinitionRequest.type,
                                     at(url.fileURLToPath(found[0].uri), found[0].range.start.line,
                                        found[0].range.start.character));
    assert.strictEqual(key(url.fileURLToPath(back.uri), back.range.start.line + 1),
                       key(file, record.line));
  }
  // The answers of the definition called most, in pieces where the client gives a
  // partialResultToken: one $/progress a piece, together the whole answer, the response empty.
  const hub = records.reduce((most, r) => (r.callers.length > most.callers.length ? r : most));
  const [item] = await c.sendRequest(rpc.CallHierarchyPrepareRequest.type, definitionAt(hub));
  const asked = [[rpc.ReferencesRequest.type, {...definitionAt(hub), context: {includeDeclaration: true}}],
                 [rpc.CallHierarchyIncomingCallsRequest.type, {item}]];
  for (const [type, params] of asked) {
    const whole = await c.sendRequest(type, params);
    const pieces = [];
    const token = `pieces of ${type.method}`;
    const listening = c.onProgress(new rpc.ProgressType(), token, (piece) => pieces.push(piece));
    assert.deepStrictEqual(await c.sendRequest(type, {...params, partialResultToken: token}), []);
    listening.dispose();
    assert.ok(pieces.length > 1, `${type.method}: ${pieces.length} pieces`);
    assert.deepStrictEqual(pieces.flat(), whole, type.method);
  }
  const callingDefinitions = new Set(hub.callers.map((r) => `${r.file}:${r.definition}`));
  assert.strictEqual((await c.sendRequest(...asked[1])).length, callingDefinitions.size);
  await stop(client);
}

// The index cache across restarts: a warm start reads every module back and answers as the cold
// one did; a damaged cache is reported, not trusted, and made anew.
async function cacheRestarts() {
  const root = path.join(work, 'cached');
  const cache = path.join(work, 'cache-folder');
  fs.rmSync(root, {recursive: true, force: true});
  fs.rmSync(cache, {recursive: true, force: true});
  const store = write(root, 'CommonModules/Склад/Ext/Module.brn',
                      'Функция Списать(Товар) Экспорт\r\nКонецФункции\r\n');
  const order = write(root, 'Documents/Заказ/Ext/ObjectModule.brn',
                      'Процедура Провести()\r\n\tСклад.Списать(1);\r\nКонецПроцедуры\r\n');
  // Files changed an hour ago: the cache takes their stamps for their bytes and reads them not.
  const anHourAgo = new Date(Date.now() - 3600 * 1000);
  for (const file of [store, order])
    fs.utimesSync(file, anHourAgo, anHourAgo);
  const run = async () => {
    const client = start(root, [`--cache=${cache}`]);
    await client.initialize();
    await client.connection.sendNotification(rpc.InitializedNotification.type, {});
    const found = await client.connection.sendRequest(rpc.DefinitionRequest.type, at(order, 1, 9));
    await stop(client);
    return {definition: place(found), log: client.seen.log};
  };
  const cold = await run();
  assert.strictEqual(cold.definition, 'Склад@0:8');
  assert.match(cold.log, /: 0 of 2 modules read back/);
  const files = fs.readdirSync(cache);
  assert.strictEqual(files.length, 1, `one cache file: ${files}`);
  assert.match(files[0], /^cached-[0-9a-f]{12}\.index$/);
  const warm = await run();
  assert.strictEqual(warm.definition, cold.definition);
  assert.match(warm.log, /: 2 of 2 modules read back, 2 of their files unread/);
  const file = path.join(cache, files[0]);
  fs.truncateSync(file, fs.statSync(file).size - 5);
  const damaged = await run();
  assert.strictEqual(damaged.definition, cold.definition);
  assert.match(damaged.log, /warning: a damaged index cache, made anew/);
  assert.match(damaged.log, /: 0 of 2 modules read back/);
  assert.match((await run()).log, /: 2 of 2 modules read back/);
}

// Diagnostics that follow the edits: an export removed in one module shows at its callers in the
// others and putting it back clears them, typed in the editor or changed on disk; region lines
// warned about once per module, and a module that fails to parse.
async function editsAndCallers() {
  const root = path.join(work, 'edited');
  fs.rmSync(root, {recursive: true, force: true});
  const storeText = ['#Область Интерфейс', 'Функция Списать(Товар) Экспорт', 'КонецФункции',
                     '#КонецОбласти', '#Область Служебные', '#КонецОбласти', ''].join('\r\n');
  const store = write(root, 'CommonModules/Склад/Ext/Module.brn', storeText);
  // Callers in common modules: in an object module the name might be a tabular section's.
  const order = write(root, 'CommonModules/Заказы/Ext/Module.brn',
                      'Процедура Провести()\r\n\tСклад.Списать(1);\r\nКонецПроцедуры\r\n');
  const invoice = write(root, 'CommonModules/Счета/Ext/Module.brn',
                        'Процедура Провести()\r\n\tСклад.Списать(2, 3);\r\nКонецПроцедуры\r\n');
  const broken = write(root, 'Catalogs/Битый/Ext/ManagerModule.brn', 'Процедура Сломана(\r\n');
  const client = start(root, [`--cache=${path.join(work, 'edited-cache')}`]);
  await client.initialize();
  await client.connection.sendNotification(rpc.InitializedNotification.type, {});
  const c = client.connection;
  // Notifications come before the answer of a request sent after them.
  const settled = () => c.sendRequest(rpc.WorkspaceSymbolRequest.type, {query: 'Списать'});
  await settled();
  const seen = client.seen.diagnostics;
  const codes = (file) => (seen[uriOf(file)] || []).map((d) => d.code || d.message);
  assert.deepStrictEqual(codes(broken), ['parse-error']);
  const regions = seen[uriOf(store)];
  assert.strictEqual(regions.length, 1, JSON.stringify(regions));
  assert.match(regions[0].message, /\(and 3 more like it in this module: lines 4, 5, 6\)$/);
  assert.strictEqual(regions[0].range.start.line, 0);
  assert.deepStrictEqual([codes(order), codes(invoice)], [[], ['argument-count']]);

  const exportAt = {start: {line: 1, character: 22}, end: {line: 1, character: 30}};
  await c.sendNotification(rpc.DidOpenTextDocumentNotification.type,
                           {textDocument: {uri: uriOf(store), languageId: 'brenn', version: 1,
                                           text: storeText}});
  await c.sendNotification(rpc.DidChangeTextDocumentNotification.type,
                           {textDocument: {uri: uriOf(store), version: 2},
                            contentChanges: [{range: exportAt, text: ''}]});
  await settled();
  assert.deepStrictEqual([codes(order), codes(invoice)],
                         [['not-exported'], ['not-exported', 'argument-count']]);
  assert.match(seen[uriOf(order)][0].message,
               /^Склад\.Списать reaches a procedure that is not exported$/);
  assert.deepStrictEqual(seen[uriOf(order)][0].range,
                         {start: {line: 1, character: 7}, end: {line: 1, character: 14}});
  await c.sendNotification(rpc.DidChangeTextDocumentNotification.type,
                           {textDocument: {uri: uriOf(store), version: 3},
                            contentChanges: [{range: {start: exportAt.start, end: exportAt.start},
                                              text: ' Экспорт'}]});
  await settled();
  assert.deepStrictEqual([codes(order), codes(invoice)], [[], ['argument-count']]);
  await c.sendNotification(rpc.DidCloseTextDocumentNotification.type,
                           {textDocument: {uri: uriOf(store)}});

  // Outside the editor: the file rewritten, as a checkout does, and the watcher's notice.
  fs.writeFileSync(store, storeText.replace(' Экспорт', ''));
  await c.sendNotification(rpc.DidChangeWatchedFilesNotification.type,
                           {changes: [{uri: uriOf(store), type: 2}]});
  await settled();
  assert.deepStrictEqual([codes(order), codes(invoice)],
                         [['not-exported'], ['not-exported', 'argument-count']]);
  fs.writeFileSync(store, storeText);
  await c.sendNotification(rpc.DidSaveTextDocumentNotification.type,
                           {textDocument: {uri: uriOf(store)}});
  await settled();
  assert.deepStrictEqual([codes(order), codes(invoice)], [[], ['argument-count']]);
  assert.match(client.seen.log, /: 3 of 4 modules read back/);
  await stop(client);
}

(async () => {
  fs.mkdirSync(work, {recursive: true});
  await smallConfiguration();
  await brokenMessages();
  if (writer !== '-')
    await generatedConfiguration();
  await cacheRestarts();
  await editsAndCallers();
  console.log('scripted client: all answers as expected');
})().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
