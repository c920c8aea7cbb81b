// What the end-to-end checks ask of a guests' page in each state, run in the page after
// axe-core: each check answers "none" or what fails, to stand in the step's FAILED line.
window.pageChecks = (() => {
  const controls = () => [...document.querySelectorAll("button, input, select, textarea, a[href]")]
    .filter((control) => control.getClientRects().length > 0 && !control.disabled);
  const named = (element) => element.id || element.tagName.toLowerCase();
  const nextFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));

  // WCAG 2.2 A and AA as axe-core checks them.
  async function wcag() {
    const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
    const result = await axe.run(document, { runOnly: { type: "tag", values: tags } });
    return result.violations.map((violation) => violation.id + " (" + violation.impact + "): " +
      violation.help + " at " + violation.nodes.map((node) => node.target.join(" ")).join(", "))
      .join("; ") || "none";
  }

  // Every control at least 24 × 24 CSS pixels.
  function targets() {
    return controls().filter((control) => {
      const box = control.getBoundingClientRect();
      return box.width < 24 || box.height < 24;
    }).map((control) => {
      const box = control.getBoundingClientRect();
      return named(control) + " " + Math.round(box.width) + " × " + Math.round(box.height);
    }).join(", ") || "none";
  }

  // Focused from the keyboard, every control shows a solid outline of 2 pixels or more.
  function focus() {
    const unseen = controls().filter((control) => {
      control.focus();
      const style = getComputedStyle(control);
      return document.activeElement !== control || !control.matches(":focus-visible") ||
        style.outlineStyle === "none" || parseFloat(style.outlineWidth) < 2;
    });
    document.activeElement.blur();
    return unseen.map(named).join(", ") || "none";
  }

  // Text cut off by its box, or the page grown wider than the phone.
  function cutText() {
    const lost = [];
    // A phone's page that grows wider widens its viewport too: the screen is the measure.
    if (document.documentElement.scrollWidth > screen.width) {
      const wide = [...document.querySelectorAll("body *")]
        .filter((element) => element.getBoundingClientRect().right > screen.width + 1);
      lost.push("the page is " + document.documentElement.scrollWidth + " px wide (" +
        wide.slice(-3).map((element) => named(element) + " " +
          JSON.stringify(element.textContent.slice(0, 40))).join(", ") + ")");
    }
    for (const element of document.querySelectorAll("body *")) {
      if (!element.textContent.trim() || element.getClientRects().length === 0) continue;
      const style = getComputedStyle(element);
      if (!/hidden|clip/.test(style.overflowX + style.overflowY) || element.closest(".aside")) {
        continue;
      }
      if (element.scrollWidth > element.clientWidth + 1 ||
          element.scrollHeight > element.clientHeight + 1) lost.push(named(element) + " cuts its text");
    }
    return lost.join(", ") || "none";
  }

  // What is lost while the page's look is changed by style, as a reader's own settings change it.
  async function lostWith(style) {
    const sheet = document.createElement("style");
    sheet.textContent = style;
    document.head.append(sheet);
    await nextFrame();
    const lost = cutText();
    sheet.remove();
    await nextFrame();
    return lost;
  }

  // Text at twice its size, and text spaced out as WCAG's text spacing has it.
  const larger = "html { font-size: 200% !important; }";
  const spaced = "* { line-height: 1.5 !important; letter-spacing: .12em !important; " +
    "word-spacing: .16em !important; } p { margin-bottom: 2em !important; }";

  return async () => [await wcag(), targets(), focus(), await lostWith(larger),
                      await lostWith(spaced)].join("\n");
})();
