// The language server against brenn xref --json on one configuration folder, with the same jobs:
// the index's wall-clock time (from the server's start to the end of its indexing progress)
// and peak resident memory against xref's, the best of three each; then the answers' times over
// 1 000 random call sites (xref's callers) for each of definition, references and the call
// hierarchy (prepare, then incoming calls), through the protocol's client library; the same
// answers as partial results at 200 of the sites; and the client's JSON reading of the largest.
// Usage: node lsp_bench.js BRENN WALL_CLOCK FOLDER JOBS WORK
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const url = require('url');
const rpc = require('vscode-languageserver-protocol/node');

const [brenn, wallClock, folder, jobs, work] = process.argv.slice(2);
const runs = 3;
const requests = 1000;
const partialRequests = 200;

function xrefRun(output) {
  const took = path.join(work, 'took'), peak = path.join(work, 'peak');
  const out = fs.openSync(output, 'w');
  childProcess.spawnSync(wallClock, [`--peak=${peak}`, took, brenn, 'xref', '--json', '-j', jobs,
                                     folder], {stdio: ['ignore', out, 'ignore']});
  fs.closeSync(out);
  return {ms: Number(fs.readFileSync(took, 'utf8')) / 1000,
          kib: Number(fs.readFileSync(peak, 'utf8'))};
}

function peakKib(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmHWM:\s+(\d+)/.exec(status)[1]);
}

// A server started and its index built: the time from the start to the end of the progress. The
// index is built cold, every module analysed as xref analyses them, and no run leaves a cache.
async function indexedServer(args = []) {
  const started = process.hrtime.bigint();
  const server = childProcess.spawn(brenn, ['lsp', '-j', jobs, '--no-cache', ...args],
                                    {stdio: ['pipe', 'pipe', 'ignore']});
  const connection = rpc.createProtocolConnection(new rpc.StreamMessageReader(server.stdout),
                                                  new rpc.StreamMessageWriter(server.stdin));
  let indexed;
  const done = new Promise((resolve) => indexed = resolve);
  connection.onRequest(rpc.WorkDoneProgressCreateRequest.type, () => null);
  connection.onProgress(rpc.WorkDoneProgress.type, 'brenn-index', (value) => {
    if (value.kind === 'end')
      indexed(Number(process.hrtime.bigint() - started) / 1e6);
  });
  connection.listen();
  await connection.sendRequest(rpc.InitializeRequest.type, {
    processId: process.pid, rootUri: url.pathToFileURL(path.resolve(folder)).href,
    capabilities: {window: {workDoneProgress: true}}});
  connection.sendNotification(rpc.InitializedNotification.type, {});
  const ms = await done;
  return {server, connection, ms, kib: peakKib(server.pid)};
}

async function stop({server, connection}) {
  const exited = new Promise((resolve) => server.on('exit', resolve));
  await connection.sendRequest(rpc.ShutdownRequest.type);
  connection.sendNotification(rpc.ExitNotification.type);
  await exited;
  connection.dispose();
}

// Call sites of xref's callers, as protocol positions on the callee's name: a small
// deterministic generator picks them, so that every run asks the same.
function callSites(xrefOutput) {
  const sites = [];
  for (const line of fs.readFileSync(xrefOutput, 'utf8').split('\n')) {
    if (!line.startsWith('{"record":"definition"'))
      continue;
    const record = JSON.parse(line);
    for (const caller of record.callers)
      sites.push({file: path.resolve(caller.file), line: caller.line, name: record.name});
  }
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const chosen = [];
  const texts = new Map();
  while (chosen.length < requests && sites.length > 0) {
    const site = sites[Math.floor(next() * sites.length)];
    if (!texts.has(site.file))
      texts.set(site.file, fs.readFileSync(site.file, 'utf8').replace(/^\uFEFF/, '').split('\n'));
    const text = texts.get(site.file)[site.line - 1];
    const at = text.indexOf(site.name);
    if (at < 0)
      continue;
    chosen.push({textDocument: {uri: url.pathToFileURL(site.file).href},
                 position: {line: site.line - 1, character: at + 1}});
  }
  return chosen;
}

function percentile(times, p) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * p) - 1)];
}

function timedNow(work) {
  const start = process.hrtime.bigint();
  work();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

async function timed(ask) {
  const start = process.hrtime.bigint();
  const answer = await ask();
  return [Number(process.hrtime.bigint() - start) / 1e6, answer];
}

(async () => {
  fs.mkdirSync(work, {recursive: true});
  const xrefOutput = path.join(work, 'xref.jsonl');
  let xref = {ms: Infinity, kib: Infinity};
  for (let i = 0; i < runs; ++i) {
    const run = xrefRun(xrefOutput);
    xref = {ms: Math.min(xref.ms, run.ms), kib: Math.min(xref.kib, run.kib)};
  }
  let index = {ms: Infinity, kib: Infinity};
  let last;
  const log = path.join(work, 'lsp.log');
  fs.rmSync(log, {force: true});
  for (let i = 0; i < runs; ++i) {
    const server = await indexedServer(i + 1 < runs ? [] : ['--verbose', `--log=${log}`]);
    index = {ms: Math.min(index.ms, server.ms), kib: Math.min(index.kib, server.kib)};
    if (i + 1 < runs)
      await stop(server);
    else
      last = server;
  }
  const sites = callSites(xrefOutput);
  const times = {definition: [], references: [], callHierarchy: []};
  const largest = {references: [], callHierarchy: []};
  let empty = 0;
  for (const site of sites) {
    const [d, found] = await timed(() => last.connection.sendRequest(rpc.DefinitionRequest.type, site));
    times.definition.push(d);
    if (!found)
      ++empty;
    const [r, places] = await timed(() => last.connection.sendRequest(
        rpc.ReferencesRequest.type, {...site, context: {includeDeclaration: true}}));
    times.references.push(r);
    const [h, callers] = await timed(async () => {
      const items = await last.connection.sendRequest(rpc.CallHierarchyPrepareRequest.type, site);
      return last.connection.sendRequest(rpc.CallHierarchyIncomingCallsRequest.type, {item: items[0]});
    });
    times.callHierarchy.push(h);
    largest.references = places.length > largest.references.length ? places : largest.references;
    largest.callHierarchy =
        callers.length > largest.callHierarchy.length ? callers : largest.callHierarchy;
  }
  // The same answers as partial results, at the first sites: the time to the first $/progress
  // piece and to the empty response that ends them (the call hierarchy's from its incoming calls).
  const pieces = {references: {first: [], whole: []}, callHierarchy: {first: [], whole: []}};
  let tokens = 0;
  async function inPieces(type, params, into) {
    const token = `bench ${++tokens}`;
    const start = process.hrtime.bigint();
    let first;
    const listening = last.connection.onProgress(new rpc.ProgressType(), token, () => {
      if (first === undefined)
        first = Number(process.hrtime.bigint() - start) / 1e6;
    });
    await last.connection.sendRequest(type, {...params, partialResultToken: token});
    const whole = Number(process.hrtime.bigint() - start) / 1e6;
    listening.dispose();
    into.first.push(first === undefined ? whole : first);
    into.whole.push(whole);
  }
  for (const site of sites.slice(0, partialRequests)) {
    await inPieces(rpc.ReferencesRequest.type, {...site, context: {includeDeclaration: true}},
                   pieces.references);
    const items = await last.connection.sendRequest(rpc.CallHierarchyPrepareRequest.type, site);
    await inPieces(rpc.CallHierarchyIncomingCallsRequest.type, {item: items[0]},
                   pieces.callHierarchy);
  }
  const afterKib = peakKib(last.server.pid);
  await stop(last);
  const mb = (kib) => (kib / 1024).toFixed(0);
  const timeRatio = index.ms / xref.ms, memoryRatio = index.kib / xref.kib;
  console.log(`brenn xref --json -j ${jobs}: ${xref.ms.toFixed(0)} ms, ${mb(xref.kib)} MB peak`);
  console.log(`brenn lsp -j ${jobs} index: ${index.ms.toFixed(0)} ms, ${mb(index.kib)} MB peak ` +
              `(${mb(afterKib)} MB after the requests)`);
  console.log(`  index/xref time ${timeRatio.toFixed(2)} (goal at most 1.5)` +
              `${timeRatio > 1.5 ? '  ABOVE GOAL' : ''}, memory ${memoryRatio.toFixed(2)} ` +
              `(goal at most 2)${memoryRatio > 2 ? '  ABOVE GOAL' : ''}`);
  // The server's own time of each answer, from its log: the request read to the answer written.
  const served = {};
  for (const line of fs.readFileSync(log, 'utf8').split('\n')) {
    const entry = /^brenn lsp: (\S+): (\d+) bytes in ([\d.]+) ms$/.exec(line);
    if (!entry)
      continue;
    const method = {'textDocument/definition': 'definition', 'textDocument/references': 'references',
                    'callHierarchy/incomingCalls': 'callHierarchy'}[entry[1]];
    // The requests asked for partial results come after the others.
    if (method && (!served[method] || served[method].ms.length < sites.length)) {
      served[method] = served[method] || {ms: [], bytes: []};
      served[method].ms.push(Number(entry[3]));
      served[method].bytes.push(Number(entry[2]));
    }
  }
  console.log('  answers: round trip through the client library (its reading of the answer included);');
  console.log('  the server alone, from its log; the answers\' sizes');
  for (const [method, list] of Object.entries(times)) {
    const p99 = percentile(list, 0.99), own = served[method];
    const ownP99 = percentile(own.ms, 0.99);
    console.log(`  ${method}: ${list.length} requests, round trip median ${percentile(list, 0.5).toFixed(2)} ` +
                `p99 ${p99.toFixed(2)}${p99 > 20 ? ' ABOVE GOAL' : ''} max ${Math.max(...list).toFixed(2)} ms; server median ` +
                `${percentile(own.ms, 0.5).toFixed(2)} p99 ${ownP99.toFixed(2)} ms (goal p99 at most 20)` +
                `${ownP99 > 20 ? '  ABOVE GOAL' : ''}; answer median ${(percentile(own.bytes, 0.5) / 1024).toFixed(0)} ` +
                `KB, largest ${(Math.max(...own.bytes) / 1048576).toFixed(1)} MB`);
  }
  console.log(`  as partial results, the first ${partialRequests} sites: p99 to the first piece, and to the end`);
  for (const [method, {first, whole}] of Object.entries(pieces)) {
    console.log(`  ${method}: first piece ${percentile(first, 0.99).toFixed(2)} ms, whole answer ` +
                `${percentile(whole, 0.99).toFixed(2)} ms`);
  }
  // What the client library's JSON reading alone takes for the largest answer: the least any
  // server's answer of that size can cost the client.
  for (const [method, answer] of Object.entries(largest)) {
    const text = JSON.stringify(answer);
    let best = Infinity;
    for (let i = 0; i < runs; ++i)
      best = Math.min(best, timedNow(() => JSON.parse(text)));
    console.log(`  ${method}: JSON.parse alone of the largest answer (${(text.length / 1048576).toFixed(1)} ` +
                `MB) ${best.toFixed(2)} ms`);
  }
  if (empty > 0)
    console.log(`  ${empty} call sites got no definition  UNEXPECTED`);
})().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
