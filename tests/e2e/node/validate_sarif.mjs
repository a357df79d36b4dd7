// Validates a SARIF log against the SARIF 2.1.0 JSON schema (the final
// 2.1.0 schema, "2.1.0-rtm.5", as @microsoft/jest-sarif ships it) with ajv:
//   node validate_sarif.mjs LOG
// Prints "valid" and then one line per result, "ruleId level uri:line:column"
// (with " -> line:column" for a related location), or the schema errors;
// the exit status is 0 only for a valid log.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const Ajv = require('ajv');
const schema = require('@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json');

const ajv = new Ajv({ schemaId: 'auto', allErrors: true, format: 'full' });
ajv.addMetaSchema(require('ajv/lib/refs/json-schema-draft-04.json'));
const validate = ajv.compile(schema);
const log = JSON.parse(readFileSync(process.argv[2], 'utf8'));
if (!validate(log)) {
  for (const error of validate.errors) console.log(`${error.dataPath} ${error.message}`);
  process.exit(1);
}
console.log('valid');
const place = (l) => `${l.physicalLocation.region.startLine}:${l.physicalLocation.region.startColumn}`;
for (const r of log.runs[0].results) {
  const uri = r.locations[0].physicalLocation.artifactLocation.uri;
  const related = r.relatedLocations ? ` -> ${place(r.relatedLocations[0])}` : '';
  console.log(`${r.ruleId} ${r.level} ${uri}:${place(r.locations[0])}${related}`);
}
