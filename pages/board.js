let boardMax = -1;

function chip(number, colour) {
  const element = document.createElement("span");
  element.className = "chip";
  element.textContent = number;
  paintDisc(element, colour);
  return element;
}

// The numbers drawn, each [number, colour], in the order they came.
function showOrder(drawn) {
  $("order").replaceChildren(...drawn.map(([number, colour]) => chip(number, colour)));
}

// Every number of the game, those out marked.
function showBoard(max, out) {
  if (boardMax !== max) {
    boardMax = max;
    const cells = [];
    for (let n = 1; n <= max; ++n) {
      const cell = document.createElement("span");
      cell.textContent = n;
      cells.push(cell);
    }
    $("board").replaceChildren(...cells);
  }
  $("board").childNodes.forEach((cell, i) => cell.classList.toggle("on", out.has(i + 1)));
}

function showCounts(count, max, prize) {
  $("count").textContent = count ? word("count", count, max) : "";
  $("prize").textContent = prize ? word("prizeWon", prize.name, prize.left) : "";
}
