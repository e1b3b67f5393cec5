#!/usr/bin/env node
// Opens one IFC file with the web-ifc engine and nothing else: the yardstick of the read
// comparison (bench/read_compare.sh). Prints one JSON line with the time OpenModel took.
'use strict';
const fs = require('fs');
const path = require('path');

const usage = `usage: ${path.basename(__filename)} FILE.ifc
  web-ifc must be reachable through NODE_PATH`;

async function main() {
  const args = process.argv.slice(2);
  if (args.some((a) => a === '--help' || a === '-h')) {
    console.log(usage);
    process.exit(0);
  }
  const wrong = args.find((a) => a.length > 1 && a.startsWith('-'));
  if (wrong !== undefined || args.length !== 1) {
    if (wrong !== undefined) console.error(`unknown option ${wrong}`);
    console.error(usage);
    process.exit(2);
  }
  const file = args[0];
  // Loaded only now, so that the usage needs no engine.
  const WebIFC = require('web-ifc');
  const data = fs.readFileSync(file);
  const api = new WebIFC.IfcAPI();
  await api.Init();
  const start = process.hrtime.bigint();
  const model = api.OpenModel(new Uint8Array(data.buffer, data.byteOffset, data.length),
                              {COORDINATE_TO_ORIGIN: false});
  const openMs = Number(process.hrtime.bigint() - start) / 1e6;
  api.CloseModel(model);
  console.log(JSON.stringify({file, open_ms: +openMs.toFixed(1)}));
}

main().catch((e) => {
  console.error(String(e));
  process.exit(1);
});
