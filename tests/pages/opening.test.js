"use strict";
const assert = require("node:assert");
const test = require("node:test");
const { partsOf } = require("./shell.js");

const { openingText, openingColour } =
  partsOf(["pages/ball.js", "pages/opening.js"], ["openingText", "openingColour"]);

test("the pages play the opening message as the hall's ball does", async (t) => {
  const cases = [
    ["a message with a space", "Lets BINGO",
     ["BINGO", "L", "e", "t", "s", " ", "B", "I", "N", "G", "O", "BINGO", "L"]],
    ["one whole character a step", "おめでとう", ["BINGO", "お", "め", "で", "と", "う", "BINGO"]],
    ["beyond the basic plane", "🎉!", ["BINGO", "🎉", "!", "BINGO"]],
    ["no message", "", ["BINGO", "BINGO", "BINGO"]],
  ];
  for (const [name, message, steps] of cases)
    await t.test(name, () =>
      assert.deepStrictEqual(steps.map((_, step) => openingText(message, step)), steps));
});

test("the opening's colours are the hall's, each part a multiple of 14 up to 224", async (t) => {
  const cases = [
    ["the darkest", [0, 0, 0], "#000000"],
    ["the brightest", [0.9999, 0.9999, 0.9999], "#e0e0e0"],
    ["one of each", [1 / 17, 0.5, 16 / 17], "#0e70e0"],
  ];
  for (const [name, draws, colour] of cases)
    await t.test(name, () => {
      const random = () => draws.shift();
      assert.strictEqual(openingColour(random), colour);
    });
});
