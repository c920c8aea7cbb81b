"use strict";
const assert = require("node:assert");
const test = require("node:test");
const { numerals: table, partsOf } = require("./shell.js");

const { contrast, numeralOn } = partsOf(["pages/legible.js"], ["contrast", "numeralOn"]);

test("the pages ink every ball colour as the golden table does, at 4.5:1 or more", () => {
  assert.strictEqual(table.length, 17 ** 3);
  const ink = { white: "#ffffff", black: "#000000" };
  for (const [disc, numeral, ratio] of table) {
    assert.strictEqual(numeralOn(disc), ink[numeral], disc);
    assert.ok(Math.abs(contrast(disc, ink[numeral]) - ratio) < 0.006, disc);
    assert.ok(contrast(disc, ink[numeral]) >= 4.5, disc);
  }
});
