// While the host waits, the ball plays the opening message by itself, as the hall's ball does:
// BINGO, then the host's message a character at a time, over and over, the disc a new colour at
// each step. The program sends the message and its step once; the page keeps the time.
let opening = null;

// What the ball shows at a step of the message, counted from 0.
function openingText(message, step) {
  const characters = Array.from(message);
  const at = step % (characters.length + 1);
  return at === 0 ? "BINGO" : characters[at - 1];
}

// A colour as the hall's: each of red, green and blue one of 0, 14, ..., 224.
function openingColour(random) {
  const part = () => (14 * Math.floor(random() * 17)).toString(16).padStart(2, "0");
  return "#" + part() + part() + part();
}

// Plays the ball's opening message, if it has one, in place of whatever played; whether it does.
// The same message heard again plays on without starting over; a phone that asks for less motion
// keeps its first step.
function playOpening(ball, state) {
  const message = typeof ball.opening === "string" ? ball.opening : null;
  const period = Math.max(100, Number(ball.period) || 500);
  if (opening && message === opening.message && period === opening.period) return true;
  if (opening) clearInterval(opening.timer);
  opening = null;
  if (message === null) return false;
  let step = 0;
  const show = () => showBall({ text: openingText(message, step++),
                                colour: openingColour(Math.random), step: true }, state, false);
  const still = matchMedia("(prefers-reduced-motion: reduce)").matches;
  opening = { message, period, timer: still ? 0 : setInterval(show, period) };
  show();
  return true;
}
