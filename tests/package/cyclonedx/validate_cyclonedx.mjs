// Validates a CycloneDX 1.6 JSON bill of materials with the CycloneDX
// project's own validator (@cyclonedx/cyclonedx-library, strict: no
// property the schema does not name). Prints what is wrong and exits 1.
// Usage: node validate_cyclonedx.mjs BOM.cdx.json   (a copy of this file in
// the folder where the packages of package.json are installed: npm ci)
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { Validation } = require('@cyclonedx/cyclonedx-library');

// The library names each CycloneDX version by its number.
const validator = new Validation.JsonStrictValidator('1.6');
const errors = await validator.validate(readFileSync(process.argv[2], 'utf8'));
if (errors !== null) {
  console.log(JSON.stringify(errors, null, 2));
  process.exit(1);
}
