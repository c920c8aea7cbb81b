// The cards of a series, dealt exactly as Korimbo deals them (all arithmetic on 64 bits).
const WORD = (1n << 64n) - 1n, GOLDEN = 0x9e3779b97f4a7c15n;
// 15 * 14 * 13 * 12 * 11: the ordered choices of a column's 5 numbers.
const kColumnChoices = 360360;

function mix(z) {
  z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & WORD;
  z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & WORD;
  return z ^ (z >> 31n);
}

function seriesKey(code) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of new TextEncoder().encode(code))
    hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & WORD;
  return mix((hash + GOLDEN) & WORD);
}

function feistel(key, value) {
  let left = value >> 10, right = value & 1023;
  for (let round = 1n; round <= 4n; ++round) {
    const f = Number(mix((key + round * GOLDEN + BigInt(right)) & WORD) & 1023n);
    [left, right] = [right, left ^ f];
  }
  return (left << 10) | right;
}

function poolOf(column) {
  return [...Array(kPerColumn).keys()].map((i) => firstOf(column) + i);
}

function pick(pool, place, offset) {
  [pool[place], pool[place + offset]] = [pool[place + offset], pool[place]];
  return pool[place];
}

function deal(code, number) {
  const key = seriesKey(code);
  const cells = [0, 1, 2, 3, 4].map(() => Array(kColumns).fill(0));
  let choice = (number - 1) % kColumnChoices;
  do choice = feistel(key, choice); while (choice >= kColumnChoices);
  let pool = poolOf(0);
  for (let row = 0; row < 5; ++row) {
    cells[row][0] = pick(pool, row, choice % (kPerColumn - row));
    choice = Math.floor(choice / (kPerColumn - row));
  }
  let stream = mix(key ^ mix(BigInt(number)));
  const next = () => mix(stream = (stream + GOLDEN) & WORD);
  for (let column = 1; column < kColumns; ++column) {
    pool = poolOf(column);
    // N's centre is FREE.
    const rows = column === 2 ? [0, 1, 3, 4] : [0, 1, 2, 3, 4];
    rows.forEach((row, taken) => {
      cells[row][column] = pick(pool, taken, Number(next() % BigInt(kPerColumn - taken)));
    });
  }
  return cells;
}
