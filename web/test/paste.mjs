// Puts text into a box of the page in one input event, as a paste does
// (typing it key by key would take the browser a key event per character).
//   await paste(tab, '#list', '05062\n9853');
export async function paste(tab, selector, text) {
  await tab.$eval(selector, (box, value) => {
    box.value = value;
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, text);
}
