// The columns of a card of 75 numbers: B holds 1 to 15, I 16 to 30, N 31 to 45, G 46 to 60 and
// O 61 to 75.
const kColumns = 5, kPerColumn = 15;

// The lowest number of column 0..4.
function firstOf(column) {
  return column * kPerColumn + 1;
}

// The letter that heads column 0..4.
function letterOf(column) {
  return "BINGO"[column];
}
