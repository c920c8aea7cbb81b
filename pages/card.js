// A row of the card's table: its letters as headers, or its numbers.
function cardRow(kind, cells) {
  const row = document.createElement("tr");
  row.append(...cells.map((inside) => {
    const cell = document.createElement(kind);
    cell.append(...inside);
    return cell;
  }));
  return row;
}

// A reader hears a number out as "8 出た" ("8 drawn"): the word is for it alone.
function cardNumber(number, on) {
  const shown = document.createElement("span");
  shown.textContent = number === 0 ? "FREE" : number;
  if (number === 0) shown.style.fontSize = ".8rem";
  shown.classList.toggle("on", on);
  if (!on) return [shown];
  const said = document.createElement("small");
  said.className = "aside";
  said.textContent = word("out");
  return [shown, said];
}

// The card ({ cells, shapes, pattern }) with the numbers out marked and its full shapes lit, or
// none, above its note ([key, values...]): a table, so that a reader walks its columns and rows.
// Says what the card has: "bingo", "reach" or "".
function drawCard(card, out, note) {
  const rows = [];
  let verdict = "", kind = "";
  if (card) {
    const marked = (r, c) => card.cells[r][c] === 0 || out.has(card.cells[r][c]);
    const full = card.shapes.filter((shape) => shape.every(([r, c]) => marked(r, c)));
    const missing = (shape) => shape.filter(([r, c]) => !marked(r, c)).length;
    const reach = card.shapes.filter((shape) => missing(shape) === 1);
    const inLine = new Set(full.flat().map(([r, c]) => r * kColumns + c));
    const head = document.createElement("thead");
    head.append(cardRow("th", [...Array(kColumns).keys()].map((column) => {
      const letter = document.createElement("span");
      letter.className = "head";
      letter.textContent = letterOf(column);
      return [letter];
    })));
    const body = document.createElement("tbody");
    body.append(...card.cells.map((row, r) => cardRow("td", row.map((number, c) => {
      const inside = cardNumber(number, marked(r, c));
      inside[0].classList.toggle("line", inLine.has(r * kColumns + c));
      return inside;
    }))));
    rows.push(head, body);
    if (full.length) { verdict = word("bingo"); kind = "bingo"; }
    else if (reach.length) {
      const lines = card.pattern === "line" && reach.length > 1 ? word("lines", reach.length) : "";
      verdict = word("reach") + lines; kind = "reach";
    }
  }
  $("card").replaceChildren(...rows);
  $("verdict").textContent = verdict;
  $("verdict").className = kind;
  showStatus("cardnote", wordNote(note));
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
    if (!/^[1-9][0-9]{0,3}$/.test(number)) return refused(["badNumber"]);
    localStorage.setItem("korimbo-card", number);
    chosen();
  });
  if (/^#[1-9][0-9]{0,3}$/.test(location.hash))
    localStorage.setItem("korimbo-card", location.hash.slice(1));
  $("cardnumber").value = keptCardNumber();
}
