// Numerals that read on a disc of any colour ("#rrggbb"), by WCAG's measure of contrast.
function luminance(colour) {
  const linear = [1, 3, 5].map((at) => parseInt(colour.substr(at, 2), 16) / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

function contrast(one, other) {
  const [a, b] = [luminance(one), luminance(other)];
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

// Black or white, whichever stands out more from the disc: one of the two always reaches 4.5:1.
function numeralOn(colour) {
  return contrast(colour, "#ffffff") >= contrast(colour, "#000000") ? "#ffffff" : "#000000";
}

// A disc in its colour with the numerals that read on it; one as dark as the page gets a light
// rim.
function paintDisc(element, colour) {
  element.style.background = colour;
  element.style.color = numeralOn(colour);
  element.classList.toggle("dark", luminance(colour) < 0.08);
}
