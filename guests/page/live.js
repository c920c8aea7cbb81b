const base = location.pathname.replace(/[^/]*$/, "");
// A note is kept as [key, values...] and worded as it is shown.
let game = null, ball = null, card = null, cardNote = null, cardSeries = "", cardPattern = "";
let source = null, heard = 0, gone = false;

function drawnOf(game) {
  return new Set(game.drawn.map((d) => d[0]));
}

function countGame() {
  showCounts(game.drawn.length, game.max, game.prize);
  sayDrawn(game.drawn.map((d) => d[0]));
  sayPrize(game.prize);
}

function showGame() {
  countGame();
  showOrder(game.drawn);
  showBoard(game.max, drawnOf(game));
  showRoom(game.room, game.roomShown);
  if (game.cards !== cardSeries || game.pattern !== cardPattern) loadCard();
  showCard();
}

// Numbers drawn after those shown are added; the rest of the page stays as it is.
function addDrawn(numbers) {
  game.drawn.push(...numbers);
  $("order").append(...numbers.map((d) => chip(d[0], d[1])));
  for (const [number] of numbers) markOut(number);
  countGame();
  showCard();
}

// Only the answer to the last card asked for is shown.
let loading = 0;
function loadCard() {
  cardSeries = game ? game.cards : "";
  cardPattern = game ? game.pattern : "";
  card = null;
  cardNote = null;
  if (dropTakenBack()) return showCard();
  const number = dealt ? String(dealt.number) : keptCardNumber();
  $("cardnumber").value = dealt ? "" : number;
  const asked = ++loading;
  if (!number) return showCard();
  if (!cardSeries) return showCard();
  fetch(base + "card/" + encodeURIComponent(number), { cache: "no-store" })
    .then((reply) => (reply.ok ? reply.json() : null))
    .then((got) => {
      if (asked !== loading) return;
      card = got && got.cells ? got : null;
      cardNote = !got ? ["noSuchCard"] : got.reason ? refusalNote(got, "noSuchCard") : null;
      showCard();
    })
    .catch(() => { if (asked === loading) { cardNote = ["unreadCard"]; showCard(); } });
}

function showCard(note) {
  let shown = null;
  if (card && game) {
    shown = { cells: card.cells, shapes: card.lines, pattern: card.pattern };
    note = note || ["cardName", card.number, !!dealt && dealt.number === card.number];
  } else if (game && !game.cards) {
    note = ["noCards"];
  } else {
    note = note || cardNote || (takenBack ? ["takenBack"] : null);
  }
  const kind = drawCard(shown, game ? drawnOf(game) : new Set(), note);
  sayVerdict(shown ? card.number : null, kind);
  showDealt(kind === "bingo");
}

// After the whole state the channel tells only what changed; a phone that missed a part of it
// joins again for the whole state.
function listen() {
  if (source) source.close();
  source = new EventSource(base + "live");
  heard = Date.now();
  const on = (kind, apply) => source.addEventListener(kind, (event) => {
    heard = Date.now();
    if (game || kind === "state" || kind === "ball") apply(JSON.parse(event.data));
  });
  on("state", (data) => { game = data; showLink(null); showGame(); });
  on("undo", (data) => { game.drawn.length = Math.min(game.drawn.length, data.count); showGame(); });
  on("drawn", (data) => (data.at === game.drawn.length ? addDrawn(data.numbers) : listen()));
  on("change", (data) => { Object.assign(game, data); countGame(); });
  on("room", (data) => { game.room = data; showRoom(game.room, game.roomShown); });
  on("ball", (data) => { ball = data; showBall(ball, ball.state, ball.state === "spinning"); });
  on("phones", (data) => { phones = data; followDeck(); });
  on("claim", (data) => { if (phones) heardClaim(data); });
  on("beat", () => {});
  source.onerror = () => {
    showLink(["lost"]);
    if (source.readyState === EventSource.CLOSED) askWhetherGone();
  };
}

// A channel refused for good may mean the host gave the page a new code: this address is over.
function askWhetherGone() {
  fetch(base, { cache: "no-store" }).then((reply) => {
    if (reply.status !== 410) return;
    gone = true;
    source.close();
    showLink(["gone"]);
  }).catch(() => {});
}

// A phone that slept may hold a channel that is silently dead: a quiet channel is opened anew.
setInterval(() => { if (!gone && Date.now() - heard > 40000) listen(); }, 5000);
document.addEventListener("visibilitychange", () => {
  if (!gone && !document.hidden && Date.now() - heard > 20000) listen();
});

// A card of its own: dealt to this phone, kept with its token; the token alone can claim with it.
let dealt = JSON.parse(localStorage.getItem("korimbo-dealt") || "null"), phones = null;
// What the phone's last claim was told when the server took none (a refusal, no connection).
let said = { note: null, kind: "" }, claiming = false;

function post(path, body) {
  return fetch(base + path, { method: "POST", cache: "no-store", body: JSON.stringify(body),
                              headers: { "Content-Type": "application/json" } })
    .then((reply) => reply.json().catch(() => ({}))
      .then((json) => ({ ok: reply.ok, json })));
}

// Claims made after the numbers out belong to a game not back yet (the program is asking whether
// to go on with it).
function myClaim() {
  if (!dealt || !phones || !game) return null;
  const mine = phones.claims.filter(
    (claim) => claim[0] === dealt.number && claim[3] <= game.drawn.length);
  return mine.length ? mine[mine.length - 1] : null;
}

function answerOf(claim) {
  return claim[2] === "open" ? ["claimed", claim[1]] : [claim[2]];
}

function showDealt(bingo) {
  const dealing = !!game && game.max === 75 && !!game.cards;
  $("deal").hidden = !dealing || !!dealt;
  $("cardform").hidden = !!dealt;
  const claim = myClaim();
  // After a refusal the card may claim again once another number is out.
  const waiting = !!claim && claim[2] === "refused" && claim[3] === game.drawn.length;
  $("claim").hidden = !dealt || !card || !bingo || (!!claim && claim[2] !== "refused");
  $("claim").disabled = claiming || waiting;
  $("claim").textContent = word(waiting ? "claimAgain" : "claim");
  showStatus("claimnote", dealt ? wordNote(said.note || (claim ? answerOf(claim) : null)) : "");
  $("claimnote").className = said.note ? said.kind : claim ? claim[2] : "";
}

// Cards taken back (a new series) leave the phone without one; it says so until it has another.
let takenBack = false;
function dropTakenBack() {
  const gone = dealt && phones && (dealt.series !== phones.series || dealt.deck !== phones.deck);
  if (!gone) return false;
  localStorage.removeItem("korimbo-dealt");
  dealt = null;
  card = null;
  ++loading;
  takenBack = true;
  return true;
}

function followDeck() {
  if (dropTakenBack()) return showCard();
  said = { note: null, kind: "" };
  showCard();
}

function heardClaim(data) {
  if (dealt && data.card === dealt.number) said = { note: null, kind: "" };
  const kept = phones.claims.find((claim) => claim[1] === data.order);
  if (kept) kept[2] = data.answer;
  else phones.claims.push([data.card, data.order, data.answer, data.draws]);
  showCard();
}

$("deal").addEventListener("click", () => {
  $("deal").disabled = true;
  post("deal", {}).then(({ ok, json }) => {
    $("deal").disabled = false;
    if (!ok) {
      cardNote = refusalNote(json, "noDeal");
      return showCard();
    }
    dealt = { number: json.number, token: json.token, series: json.series, deck: json.deck };
    localStorage.setItem("korimbo-dealt", JSON.stringify(dealt));
    takenBack = false;
    cardSeries = json.series;
    cardPattern = json.pattern;
    card = json;
    cardNote = null;
    showCard();
  }).catch(() => { $("deal").disabled = false; cardNote = ["offline"]; showCard(); });
});

function claimed(note) {
  claiming = false;
  said = { note, kind: note ? "refused" : "" };
  showCard();
}

$("claim").addEventListener("click", () => {
  claiming = true;
  showCard();
  post("claim", { card: dealt.number, token: dealt.token }).then(({ ok, json }) => {
    if (ok && phones && !phones.claims.some((claim) => claim[1] === json.order))
      phones.claims.push([json.card, json.order, "open", game.drawn.length]);
    claimed(ok ? null : refusalNote(json, "noClaim"));
  }).catch(() => claimed(["offline"]));
});

followCardForm(() => { takenBack = false; loadCard(); }, showCard);
followLanguage(() => {
  showLink(linkNote);
  if (ball) showBall(ball, ball.state, ball.state === "spinning");
  if (game) showGame(); else showCard();
});
listen();

