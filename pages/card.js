const noCards = "このゲームではカードを使いません。";

function cardName(number) {
  return "カード No. " + String(number).padStart(4, "0");
}

// The card ({ cells, shapes, pattern }) with the numbers out marked and its full shapes lit, or
// none, above its note. Says what the card has: "bingo", "reach" or "".
function drawCard(card, out, note) {
  const cells = [];
  let verdict = "", kind = "";
  if (card) {
    const marked = (r, c) => card.cells[r][c] === 0 || out.has(card.cells[r][c]);
    const full = card.shapes.filter((shape) => shape.every(([r, c]) => marked(r, c)));
    const missing = (shape) => shape.filter(([r, c]) => !marked(r, c)).length;
    const reach = card.shapes.filter((shape) => missing(shape) === 1);
    const inLine = new Set(full.flat().map(([r, c]) => r * kColumns + c));
    for (let column = 0; column < kColumns; ++column) {
      const head = document.createElement("span");
      head.className = "head";
      head.textContent = letterOf(column);
      cells.push(head);
    }
    card.cells.forEach((row, r) => row.forEach((number, c) => {
      const cell = document.createElement("span");
      cell.textContent = number === 0 ? "FREE" : number;
      if (number === 0) cell.style.fontSize = ".8rem";
      cell.classList.toggle("on", marked(r, c));
      cell.classList.toggle("line", inLine.has(r * kColumns + c));
      cells.push(cell);
    }));
    if (full.length) { verdict = "ビンゴ！"; kind = "bingo"; }
    else if (reach.length) {
      const lines = card.pattern === "line" && reach.length > 1 ? "（" + reach.length + " 本）" : "";
      verdict = "リーチ" + lines; kind = "reach";
    }
  }
  $("card").replaceChildren(...cells);
  $("verdict").textContent = verdict;
  $("verdict").className = kind;
  $("cardnote").textContent = note || "";
  return kind;
}

function keptCardNumber() {
  return localStorage.getItem("korimbo-card") || "";
}

// The card number is kept on the phone: typed into the form, or given after "#" in the address.
// chosen() follows a new one; refused(note) tells why a typed one is no card number.
function followCardForm(chosen, refused) {
  $("cardform").addEventListener("submit", (event) => {
    event.preventDefault();
    const number = String($("cardnumber").value).trim()
      .replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xfee0));
    if (!/^[1-9][0-9]{0,3}$/.test(number)) return refused("カード番号は 1 から 9999 までです。");
    localStorage.setItem("korimbo-card", number);
    chosen();
  });
  if (/^#[1-9][0-9]{0,3}$/.test(location.hash))
    localStorage.setItem("korimbo-card", location.hash.slice(1));
  $("cardnumber").value = keptCardNumber();
}
