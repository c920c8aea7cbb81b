"use strict";
const assert = require("node:assert");
const test = require("node:test");
const { partsOf } = require("./shell.js");

const { prizeLine } = partsOf(["pages/words.js", "pages/ball.js", "pages/board.js"], ["prizeLine"]);

test("both pages name the last prize, its count left never broken across lines", async (t) => {
  const cases = [
    ["some left", { name: "花束", left: 4 }, "景品：花束（あと\u00a04\u00a0個）"],
    ["the last one", { name: "ワイン", left: 0 }, "景品：ワイン"],
    ["none drawn yet", null, ""],
  ];
  for (const [name, prize, line] of cases)
    await t.test(name, () => assert.strictEqual(prizeLine(prize), line));
});
