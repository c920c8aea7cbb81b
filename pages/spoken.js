// What a screen reader hears of the game, once each, through the live region: a number drawn, a
// prize won and the reach or bingo of the phone's own card. What the page holds when it first
// hears the game is shown, not said; the spinning ball's passing numbers are never said.
const spoken = { numbers: null, prize: null, verdict: null };

function say(text) {
  const line = document.createElement("p");
  line.textContent = text;
  $("spoken").append(line);
  // The region keeps only the last few: older words have been heard.
  while ($("spoken").childElementCount > 8) $("spoken").firstElementChild.remove();
}

// The numbers out, in drawing order: a number taken back is said again when it is drawn again.
function sayDrawn(numbers) {
  const known = spoken.numbers;
  spoken.numbers = new Set(numbers);
  if (known) for (const number of numbers) if (!known.has(number)) say(word("saidNumber", number));
}

// The prize last won ({ name, left } or none): a second piece of the same prize is said again.
function sayPrize(prize) {
  const key = prize ? prize.name + "\n" + prize.left : "";
  if (spoken.prize !== null && key && key !== spoken.prize) say(word("saidPrize", prize.name));
  spoken.prize = key;
}

// The verdict ("reach", "bingo" or "") of the card the phone shows; another card is not said.
function sayVerdict(cardNumber, kind) {
  const known = spoken.verdict;
  spoken.verdict = { cardNumber, kind };
  if (!known || known.cardNumber !== cardNumber || known.kind === kind) return;
  if (kind === "reach") say(word("saidReach"));
  if (kind === "bingo") say(word("saidBingo"));
}

// A status line (role "status"), which a reader hears when its words change: they are written
// only then, as words written again may be said again.
function showStatus(id, text) {
  if ($(id).textContent !== text) $(id).textContent = text;
}
