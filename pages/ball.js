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
  paintDisc(shown, ball.colour);
  shown.classList.toggle("spinning", turning);
  shown.style.fontSize = "";
  if (!prize) fitBall(shown);
  $("state").textContent = ["waiting", "spinning", "prize", "playing", "finished"].includes(state)
    ? word(state) : "";
}

let linkNote = null;
// The line that tells of the connection to the game: a note ([key, values...]) or none.
function showLink(note) {
  linkNote = note;
  showStatus("link", wordNote(note));
}
