// Opens one IFC file with the web-ifc engine and nothing else: the yardstick of the read
// comparison (bench/read_compare.sh). Prints one JSON line with the time OpenModel took.
// usage: node peer_open.js FILE.ifc   (web-ifc must be reachable through NODE_PATH)
'use strict';
const fs = require('fs');
const WebIFC = require('web-ifc');

async function main() {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: node peer_open.js FILE.ifc');
    process.exit(2);
  }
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
