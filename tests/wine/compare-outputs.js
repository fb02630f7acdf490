// The page and the electronic referrals of compare-platforms: the words of
// page.html (pdftotext -bbox) with their boxes within 0.25 pt, and
// document.json and densi.json once identifiers and times are blanked (the
// times of the page inside them too).
//   node compare-outputs.js LINUX_FOLDER WINDOWS_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const [linux, windows] = process.argv.slice(2);
let failed = false;

function words(folder) {
  const html = fs.readFileSync(path.join(folder, 'page.html'), 'utf8');
  const re = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g;
  const out = [];
  for (let m; (m = re.exec(html));) out.push({box: m.slice(1, 5).map(Number), text: m[5]});
  return out;
}
const a = words(linux), b = words(windows);
if (a.length === 0) {
  console.log('the Linux page has no words');
  failed = true;
} else if (a.length !== b.length) {
  console.log(`the page has ${a.length} words on Linux, ${b.length} on Windows`);
  failed = true;
} else {
  for (let i = 0; i < a.length; ++i) {
    const off = Math.max(...a[i].box.map((v, k) => Math.abs(v - b[i].box[k])));
    if (a[i].text !== b[i].text || off > 0.25) {
      console.log(`word ${i}: "${a[i].text}" at ${a[i].box} on Linux, "${b[i].text}" at ${b[i].box} on Windows`);
      failed = true;
    }
  }
}

// Identifiers (UUIDs, with their hyphens or without) and times differ from
// run to run, nothing else may.
function blanked(file) {
  const text = fs.readFileSync(file, 'utf8')
    .replace(/[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{12}/g, 'UUID')
    .replace(/\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})/g, 'TIME');
  // The page inside the document (a base64 PDF) holds its creation time.
  const pages = (key, value) => {
    if (key !== 'data' || typeof value !== 'string') return value;
    const pdf = Buffer.from(value, 'base64').toString('latin1');
    if (!pdf.startsWith('%PDF')) return value;
    const page = pdf.replace(/\/CreationDate \(D:[^)]*\)/g, '/CreationDate (TIME)');
    return 'PDF ' + require('crypto').createHash('sha256').update(page, 'latin1').digest('hex');
  };
  return JSON.stringify(JSON.parse(text, pages), null, 1);
}
for (const name of ['document.json', 'densi.json']) {
  const x = blanked(path.join(linux, name)), y = blanked(path.join(windows, name));
  if (x !== y) {
    const xl = x.split('\n'), yl = y.split('\n');
    const i = xl.findIndex((l, k) => l !== yl[k]);
    const cut = (line) => (line || '').trim().slice(0, 160);
    console.log(`differs: ${name}, first at line ${i + 1}: ${cut(xl[i])} (Linux) / ${cut(yl[i])} (Windows)`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
