// Two ways to put text into a box of the page.
//
// paste: in one input event, as a paste does (typing it key by key would
// take the browser a key event per character); the box's value is set by
// the script, so the browser lays it out as it would a real paste.
//   await paste(tab, '#list', '05062\n9853');
export async function paste(tab, selector, text) {
  await tab.$eval(selector, (box, value) => {
    box.value = value;
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, text);
}

// trustedPaste: the browser's own paste, from the keyboard, with text on
// the clipboard: a Ctrl+C whose copy event puts the text there (the page
// is asked for no permission), then Ctrl+V into the box. Returns the
// paste key's event time stamp (the page's clock), for a benchmark.
//   await trustedPaste(tab, '#list', text);
export async function trustedPaste(tab, selector, text) {
  await tab.evaluate((value) => {
    document.addEventListener('copy', (e) => {
      e.clipboardData.setData('text/plain', value);
      e.preventDefault();
    }, { once: true, capture: true });
    window.hdstampPasteKey = new Promise((resolve) => {
      const listener = (e) => {
        if (e.key !== 'v' && e.key !== 'V') return;
        document.removeEventListener('keydown', listener, { capture: true });
        resolve(e.timeStamp);
      };
      document.addEventListener('keydown', listener, { capture: true });
    });
  }, text);
  await tab.focus(selector);
  await tab.keyboard.down('Control');
  await tab.keyboard.press('KeyC', { commands: ['Copy'] });
  await tab.keyboard.press('KeyV', { commands: ['Paste'] });
  await tab.keyboard.up('Control');
  return tab.evaluate(() => window.hdstampPasteKey);
}
