"use strict";
const assert = require("node:assert");
const test = require("node:test");
const { golden, partsOf } = require("./shell.js");

const { deal, firstOf, letterOf, kColumns, kPerColumn } = partsOf(
  ["pages/columns.js", "pages/deal.js"], ["deal", "firstOf", "letterOf", "kColumns", "kPerColumn"]);

test("the online page deals every card of a series as the program deals it", async (t) => {
  for (const { series, number, cells } of golden.cards)
    await t.test(`${series} ${number}`, () => assert.deepStrictEqual(deal(series, number), cells));
});

test("the pages head and fill the columns of 75 numbers as the program does", () => {
  assert.strictEqual(kColumns, golden.columns.length);
  golden.columns.forEach(({ letter, first, last }, column) => {
    assert.strictEqual(letterOf(column), letter);
    assert.strictEqual(firstOf(column), first);
    assert.strictEqual(first + kPerColumn - 1, last);
  });
});
