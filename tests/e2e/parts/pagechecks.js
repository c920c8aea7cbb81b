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

  // With its text at twice the size nothing of it is cut off and the page needs no sideways
  // scrolling.
  async function largeText() {
    document.documentElement.style.fontSize = "200%";
    await nextFrame();
    const lost = [];
    if (document.documentElement.scrollWidth > innerWidth) {
      lost.push("the page is " + document.documentElement.scrollWidth + " px wide");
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
    document.documentElement.style.fontSize = "";
    await nextFrame();
    return lost.join(", ") || "none";
  }

  return async () => [await wcag(), targets(), focus(), await largeText()].join("\n");
})();
