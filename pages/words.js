// Every text of the guests' pages, in Japanese and in English for a phone set to any other
// language; the server's refusals come as reasons and are worded here. The columns stay B I N G O.
// A space no line breaks at: "あと 1 個" stays on one line.
const keep = "\u00a0";
const kWords = {
  ja: {
    language: "English",
    connecting: "接続しています…", myCard: "わたしのカード", cardNumber: "カード番号",
    show: "表示", deal: "カードをもらう", order: "出た番号（順番）", board: "ボード",
    waiting: "ゲーム開始前", spinning: "抽選中…", prize: "景品の抽選中…",
    playing: "次の番号を待っています", finished: "ゲーム終了",
    count: (count, max) => "出た数 " + count + " / " + max,
    roomReach: (count) => "リーチ" + keep + count + keep + "枚",
    roomBingo: (count) => "ビンゴ" + keep + count + keep + "枚",
    prizeWon: (name, left) => "景品：" + name + (left ? "（あと" + keep + left + keep + "個）" : ""),
    noCards: "このゲームではカードを使いません。",
    cardName: (number, mine) => "カード No. " + String(number).padStart(4, "0") +
      (mine ? "（このスマートフォンのカード）" : ""),
    out: "出た", bingo: "ビンゴ！", reach: "リーチ", lines: (lines) => "（" + lines + " 本）",
    saidNumber: (number) => number + " 番", saidPrize: (name) => "景品：" + name,
    saidReach: "リーチです", saidBingo: "ビンゴです",
    badNumber: "カード番号は 1 から 9999 までです。",
    noSuchCard: "このカード番号はありません。", unreadCard: "カードを読めませんでした。",
    lost: "接続が切れました。つなぎ直しています…",
    gone: "アクセスコードが変わりました。会場の新しいQRコードを読み取ってください。",
    noLink: (why) => "つながりません：" + why,
    won: "当選です！", refused: "確認できませんでした",
    claimed: (order) => "申告しました（" + order + " 番目）",
    claim: "ビンゴ！を申告する", claimAgain: "次の番号が出たら、もう一度申告できます",
    takenBack: "カードは回収されました。「カードをもらう」で新しいカードをもらえます。",
    noDeal: "カードをもらえませんでした。", noClaim: "申告できませんでした。",
    offline: "つながりません。もう一度どうぞ。", again: "もう一度どうぞ。",
    "not-issued": "このカードは印刷されていません",
    unreadable: "リクエストが正しくありません。",
    stopped: "いまはカードを配っていません。係の人に声をかけてください。",
    cap: "配れるカードの枚数に達しました。係の人に声をかけてください。",
    "phone-limit": "このスマートフォンにはもうカードを配れません。係の人に声をかけてください。",
    wait: "少し待ってからもう一度どうぞ。",
    busy: "混み合っています。少し待ってからもう一度どうぞ。",
    unsaved: "カードを記録できないため、配れませんでした。係の人に声をかけてください。",
    "no-series": "このゲームではカードを配りません。",
    "not-counted": "このシリーズは印刷した枚数の記録がないため、カードを配れません。" +
      "係の人に声をかけてください。",
    "used-up": (series) => "配れるカードがもうありません（シリーズ " + series +
      " は No. 9999 まで使いました）。係の人に声をかけてください。",
    "too-many": "申告が多すぎます。少し待ってからもう一度どうぞ。",
    "no-cards": "このゲームではカードを使いません。",
    "not-yours": "このスマートフォンに配ったカードではありません。",
    "not-bingo": "まだビンゴではありません。",
    "already-claimed": "このカードはもう申告しています。",
  },
  en: {
    language: "日本語",
    connecting: "Connecting…", myCard: "My card", cardNumber: "Card number",
    show: "Show", deal: "Get a card", order: "Numbers drawn (in order)", board: "Board",
    waiting: "Not started yet", spinning: "Drawing…", prize: "Drawing a prize…",
    playing: "Waiting for the next number", finished: "Game over",
    count: (count, max) => "Drawn " + count + " / " + max,
    roomReach: (count) => "Reach: " + count,
    roomBingo: (count) => "Bingo: " + count,
    prizeWon: (name, left) => "Prize: " + name + (left ? " (" + left + keep + "left)" : ""),
    noCards: "This game is played without cards.",
    cardName: (number, mine) => "Card No. " + String(number).padStart(4, "0") +
      (mine ? " (this phone's card)" : ""),
    out: "drawn", bingo: "BINGO!", reach: "Reach", lines: (lines) => " (" + lines + " lines)",
    saidNumber: (number) => "Number " + number, saidPrize: (name) => "Prize: " + name,
    saidReach: "Reach: one number to go", saidBingo: "Bingo",
    badNumber: "A card number is 1 to 9999.",
    noSuchCard: "There is no card of this number.", unreadCard: "The card could not be read.",
    lost: "Connection lost. Reconnecting…",
    gone: "The access code has changed. Scan the new QR code in the hall.",
    noLink: (why) => "Cannot connect: " + why,
    won: "You won!", refused: "Not confirmed",
    claimed: (order) => "Claimed (no. " + order + ")",
    claim: "Claim BINGO!", claimAgain: "You may claim again after the next number",
    takenBack: "Your card was taken back. Tap “Get a card” for a new one.",
    noDeal: "No card could be given.", noClaim: "The claim could not be made.",
    offline: "No connection. Please try again.", again: "Please try again.",
    "not-issued": "This card was not printed",
    unreadable: "The request was not understood.",
    stopped: "Cards are not being given out now. Please ask the staff.",
    cap: "All the cards there are to give have been given. Please ask the staff.",
    "phone-limit": "This phone cannot be given more cards. Please ask the staff.",
    wait: "Please wait a moment and try again.",
    busy: "Busy. Please wait a moment and try again.",
    unsaved: "The card could not be recorded, so none was given. Please ask the staff.",
    "no-series": "This game gives out no cards.",
    "not-counted": "The printed cards of this series were not counted, so none can be given. " +
      "Please ask the staff.",
    "used-up": (series) => "There are no cards left to give (series " + series +
      " has used every number up to No. 9999). Please ask the staff.",
    "too-many": "Too many claims. Please wait a moment and try again.",
    "no-cards": "This game is played without cards.",
    "not-yours": "This card was not given to this phone.",
    "not-bingo": "This card has no bingo yet.",
    "already-claimed": "This card has been claimed already.",
  },
};

let language = "ja";

// The text of key in the page's language, with its values filled in.
function word(key, ...values) {
  const text = kWords[language][key];
  return typeof text === "function" ? text(...values) : text || "";
}

// A note kept as [key, values...] is worded anew when the language changes.
function wordNote(note) {
  return note ? word(...note) : "";
}

// What the server's answer says of a refusal, or fallback when it gives no reason known here.
function refusalNote(answer, fallback) {
  return Object.hasOwn(kWords.ja, answer.reason) ? [answer.reason, answer.series] : [fallback];
}

// The texts written in the page, and its language for readers; redraw() words the rest anew.
function wordPage() {
  document.documentElement.lang = language;
  document.querySelectorAll("[data-word]").forEach((element) => {
    element.textContent = word(element.dataset.word);
  });
  $("cardnumber").placeholder = word("cardNumber");
  $("cardnumber").setAttribute("aria-label", word("cardNumber"));
  $("language").textContent = word("language");
  $("language").lang = language === "ja" ? "en" : "ja";
}

// The phone's language, or the one last chosen on the page.
function followLanguage(redraw) {
  language = localStorage.getItem("korimbo-language") ||
    (/^ja\b/i.test(navigator.language) ? "ja" : "en");
  wordPage();
  $("language").addEventListener("click", () => {
    language = language === "ja" ? "en" : "ja";
    localStorage.setItem("korimbo-language", language);
    wordPage();
    redraw();
  });
}
