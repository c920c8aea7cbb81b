let boardMax = -1;
// The board's cell of each number, by number - 1.
let boardCells = [];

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

function boardCell(text, kind) {
  const cell = document.createElement("span");
  cell.textContent = text;
  if (kind) cell.className = kind;
  return cell;
}

// Every number of the game, those out marked; in a game of 75 as the cards have them, each in
// the column of its letter.
function showBoard(max, out) {
  if (boardMax !== max) {
    boardMax = max;
    boardCells = [];
    const byLetter = max === kColumns * kPerColumn;
    const cells = [];
    for (let n = 1; n <= max; ++n) boardCells.push(boardCell(n));
    if (byLetter) {
      for (let column = 0; column < kColumns; ++column) {
        const first = firstOf(column) - 1;
        cells.push(boardCell(letterOf(column), "head"),
                   ...boardCells.slice(first, first + kPerColumn));
      }
    } else {
      cells.push(...boardCells);
    }
    $("board").classList.toggle("letters", byLetter);
    $("board").replaceChildren(...cells);
  }
  boardCells.forEach((cell, i) => cell.classList.toggle("on", out.has(i + 1)));
}

function markOut(number) {
  if (boardCells[number - 1]) boardCells[number - 1].classList.add("on");
}

// The room's reach and bingo ({ reach, bingo }) under the board, when the host shows them.
function showRoom(room, shown) {
  $("room").hidden = !shown || !room;
  if (!room) return;
  $("room").replaceChildren(boardCell(word("roomReach", room.reach)),
                            boardCell(word("roomBingo", room.bingo)));
}

function prizeLine(prize) {
  return prize ? word("prizeWon", prize.name, prize.left) : "";
}

function showCounts(count, max, prize) {
  $("count").textContent = count ? word("count", count, max) : "";
  $("prize").textContent = prizeLine(prize);
}
