"use strict";
const fs = require("node:fs");
const path = require("node:path");

const root = path.join(__dirname, "..", "..");

// The cards dealt once and kept: every version of the program, and the page, deals them alike.
const golden = JSON.parse(fs.readFileSync(path.join(root, "tests/golden/cards.json"), "utf8"));
// The ink of every colour a ball can take, as the hall screen has it too.
const numerals = JSON.parse(
  fs.readFileSync(path.join(root, "tests/golden/numerals.json"), "utf8")).numerals;

// Parts of the guests' pages run as a page runs them, one strict script after the other; hands
// back the named functions and constants.
function partsOf(files, names) {
  const source = files.map((file) => fs.readFileSync(path.join(root, file), "utf8")).join("\n");
  return new Function(`"use strict";\n${source}\nreturn { ${names.join(", ")} };`)();
}

module.exports = { golden, numerals, partsOf };
