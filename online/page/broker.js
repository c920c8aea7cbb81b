// The broker, the read-only user and the event's topic, as the host set them in Korimbo.
const config = /*KORIMBO-CONFIG*/null;
// What the broker keeps of the game: each sub-topic's last word.
let phase = { state: "waiting", count: 0, game: "" };
let board = { max: 0, cards: "", pattern: "line", shapes: [] };
let ball = { text: "", colour: "#555555" }, prize = null, series = "", card = null;
let cardNote = null, room = null;
const numbers = new Map();

// The numbers of this game in drawing order: a number left by an earlier game is not shown.
function drawn() {
  return [...numbers].filter(([, n]) => n.game === phase.game).sort((a, b) => a[1].at - b[1].at);
}

// A draw under way only turns the ball: the broker is not told its passing numbers. The opening
// has no colour of its own to lend the first spin.
function showTurningBall() {
  const turning = phase.state === "spinning" || phase.state === "prize";
  const colour = ball.colour || "#555555";
  showBall(turning ? { text: "", colour } : ball, phase.state, turning);
}

function showCard(out, note) {
  let shown = null;
  if (card) {
    shown = { cells: card.cells, shapes: board.shapes, pattern: board.pattern };
    note = note || ["cardName", card.number];
  } else if (!series) {
    note = ["noCards"];
  } else {
    note = note || cardNote;
  }
  sayVerdict(card ? card.number : null, drawCard(shown, out, note));
}

// Only the cards printed of the series are the game's, as on the local page; a program that did
// not say how many were printed lets every card be shown.
function loadCard() {
  const number = Number(keptCardNumber());
  const printed = !("printed" in board) || number <= board.printed;
  card = series && number && printed ? { number, series, cells: deal(series, number) } : null;
  cardNote = series && number && !printed ? ["not-issued"] : null;
}

let showing = false;
// Many retained messages arrive at once: the page is drawn once for them.
function show() {
  if (showing) return;
  showing = true;
  requestAnimationFrame(() => {
    showing = false;
    const order = drawn();
    const out = new Set(order.map(([n]) => n));
    showTurningBall();
    showCounts(order.length, board.max, prize);
    // Numbers are told one topic at a time: only a whole game is said.
    if (order.length === phase.count) sayDrawn(order.map(([n]) => n));
    sayPrize(prize);
    showOrder(order.map(([n, d]) => [n, d.colour]));
    showBoard(board.max, out);
    showRoom(room, !!board.roomShown);
    if ((card ? card.series : "") !== series) loadCard();
    showCard(out);
  });
}

function heard(topic, payload) {
  const name = topic.slice(config.topic.length + 1);
  const text = new TextDecoder().decode(payload);
  const value = text ? JSON.parse(text) : null;
  if (name.startsWith("n/")) {
    const number = Number(name.slice(2));
    if (value) numbers.set(number, value); else numbers.delete(number);
  } else if (name === "phase") phase = value || { state: "waiting", count: 0, game: "" };
  else if (name === "ball") ball = value || { text: "", colour: "#555555" };
  else if (name === "prize") prize = value;
  else if (name === "room") room = value;
  else if (name === "board") {
    board = value || { max: 0, cards: "", pattern: "line", shapes: [] };
    series = board.cards || "";
  }
  show();
}

// The broker is asked for a sign of life after 8 s of quiet: one silent for 12 s is taken for gone.
function follow() {
  const client = mqtt.connect(config.url, {
    username: config.username, password: config.password, protocolVersion: 4, clean: true,
    keepalive: 8, reconnectPeriod: 3000, connectTimeout: 15000 });
  client.on("connect", () => {
    showLink(null);
    // The broker sends the whole game again: what it no longer keeps is gone.
    numbers.clear();
    client.subscribe(config.topic + "/#", { qos: 0 });
  });
  client.on("message", (topic, payload) => {
    try { heard(topic, payload); } catch (error) { /* a damaged message is skipped */ }
  });
  client.on("offline", () => showLink(["lost"]));
  client.on("error", (error) => {
    if (error.message === "Keepalive timeout") return showLink(["lost"]);
    showLink(["noLink", error.message]);
  });
}

followCardForm(() => { loadCard(); show(); }, (note) => showCard(new Set(), note));
followLanguage(() => { showLink(linkNote); show(); });
follow();
