const states = { waiting: "ゲーム開始前", spinning: "抽選中…", prize: "景品の抽選中…",
                 playing: "次の番号を待っています", finished: "ゲーム終了" };

// Whether a disc of this colour ("#rrggbb") is hard to tell from the dark page.
function isDark(colour) {
  const linear = [1, 3, 5].map((at) => parseInt(colour.substr(at, 2), 16) / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2] < 0.08;
}

// A word (the opening's BINGO) or a long number is drawn smaller, so that it fits its disc.
function fitBall(shown) {
  const text = document.createRange();
  text.selectNodeContents(shown);
  const wide = text.getBoundingClientRect().width, room = shown.clientWidth * 0.8;
  if (wide > room)
    shown.style.fontSize = parseFloat(getComputedStyle(shown).fontSize) * room / wide + "px";
}

// The ball shows its number, or after and during a prize draw the prize; turning, it wobbles.
function showBall(ball, state, turning) {
  if (!ball.step && playOpening(ball, state)) return;
  const shown = $("ball");
  const prize = !ball.text && ball.prize ? ball.prize : "";
  shown.textContent = prize || ball.text;
  shown.classList.toggle("prize", prize !== "");
  shown.classList.toggle("long", prize.length > 12);
  shown.style.background = ball.colour;
  shown.classList.toggle("dark", isDark(ball.colour));
  shown.classList.toggle("spinning", turning);
  shown.style.fontSize = "";
  if (!prize) fitBall(shown);
  $("state").textContent = states[state] || "";
}
