#!/usr/bin/env node
// Requirements that JP-CLINS states in prose (IG pages/element definitions) but not as profile rules.
// usage: node extra-rules.cjs bundle.json...
'use strict';
const fs = require('fs');
const fhirpath = require('fhirpath');
const r4 = require('fhirpath/fhir-context/r4');

const INST = "'^[0-4][0-9][1-3][0-9]{7}$'";
const rules = [
  ['Bundle.identifier = <医療機関コード10桁>^<発行年>^<施設内ID 1-36 [A-Za-z0-9-]>',
    "identifier.where(system='http://jpfhir.jp/fhir/clins/bundle-identifier').value.matches('^[0-4][0-9][1-3][0-9]{7}\\\\^20[2-3][0-9]\\\\^[A-Za-z0-9-]{1,36}$')"],
  ['Composition.category is OUTPATIENT or DISCHARGE',
    "entry.resource.ofType(Composition).category.coding.where(system='http://jpfhir.jp/fhir/Common/CodeSystem/doc-subtypecodes' and (code='OUTPATIENT' or code='DISCHARGE')).exists()"],
  ['Patient.address has state (都道府県) and city (市区町村)',
    'entry.resource.ofType(Patient).address.all(state.exists() and city.exists())'],
  ['Patient carries JP_eCS_InstitutionNumber (required when sent to the national service)',
    "entry.resource.ofType(Patient).extension.where(url='http://jpfhir.jp/fhir/clins/Extension/StructureDefinition/JP_eCS_InstitutionNumber').value.ofType(Identifier).value.matches(" + INST + ')'],
  ['every Organization has a well-formed 10-digit 医療機関コード',
    "entry.resource.ofType(Organization).all(identifier.where(system='http://jpfhir.jp/fhir/core/IdSystem/insurance-medical-institution-no').value.matches(" + INST + '))'],
  ['Patient address text carries no postal code', "entry.resource.ofType(Patient).address.text.all(matches('[0-9]{3}-[0-9]{4}').not())"],
  ['every section text has status additional and a div',
    "entry.resource.ofType(Composition).section.repeat(section).text.all(`div`.exists() and status = 'additional')"],
];

let bad = false;
for (const f of process.argv.slice(2)) {
  const b = JSON.parse(fs.readFileSync(f, 'utf8'));
  for (const [name, expr] of rules) {
    const r = fhirpath.evaluate(b, expr, null, r4);
    const ok = r.length === 1 && r[0] === true;
    if (!ok) bad = true;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : ` (${f})`}`);
  }
}
process.exit(bad ? 1 : 0);
