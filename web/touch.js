// Taps and a touch screen's keys, as the running program names them (services/touch.cpp, passed
// on by the browser host): a tap or click on the picture types the key the program named for that
// place; the key row offers the keys the program takes now; and while a word is typed, a text
// field over it opens the touch screen's own keyboard and hands the program what is typed there.
playden.startTouch = function (page) {
  'use strict';
  const { canvas, keyRow, typeKey, touchAt, fitScreen } = page;
  const extended = (scan) => 0x100 | scan;
  // The names of the keys a program may offer; any other code is the character it types.
  const names = new Map([[27, 'Esc'], [13, 'Enter'], [8, '\u232b'], [32, 'Space'], [extended(72), '\u2191'],
    [extended(80), '\u2193'], [extended(75), '\u2190'], [extended(77), '\u2192'], [extended(60), 'F2'],
    [extended(61), 'F3']]);
  // The row for a program that names none: the keys the package's games use.
  const defaultKeys = [...'ABCDEFGHIJKLMNOPQR1234+'].map((c) => c.charCodeAt(0))
    .concat([27, 32, 13, extended(75), extended(72), extended(77), extended(80), extended(60)]);
  let offered = [], entry = { cells: 0 };

  // A key of the row types as a key of the keyboard would: a character by its code point.
  function typeOffered(code) {
    if (names.has(code) && code !== 32) typeKey(code, 0);
    else typeKey(0, code);
  }
  function fillRow() {
    const keys = offered.length ? offered : defaultKeys;
    keyRow.replaceChildren(...keys.map((code) => {
      const button = document.createElement('button');
      button.textContent = names.get(code) ?? String.fromCharCode(code);
      button.dataset.code = String(code);
      button.addEventListener('pointerdown', (e) => { e.preventDefault(); typeOffered(code); });
      return button;
    }));
  }

  // A tap on the picture: the place it lands on, in the screen's own pixels.
  canvas.addEventListener('pointerdown', (e) => {
    const rect = canvas.getBoundingClientRect();
    if (!rect.width || !rect.height) return;
    const x = Math.floor(((e.clientX - rect.left) * canvas.width) / rect.width);
    const y = Math.floor(((e.clientY - rect.top) * canvas.height) / rect.height);
    touchAt(x, y);
  });

  // The field over the word being typed: what the touch screen's keyboard types there goes to the
  // program, which shows the word; the field itself stays empty.
  const field = document.createElement('input');
  field.id = 'word-field';
  field.type = 'text';
  field.autocomplete = 'off';
  field.autocapitalize = 'none';
  field.spellcheck = false;
  field.setAttribute('aria-label', 'The word being typed');
  field.hidden = true;
  document.body.appendChild(field);
  field.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'deleteContentBackward') {
      e.preventDefault();
      typeKey(8, 0);
    } else if (e.inputType === 'insertLineBreak') {
      e.preventDefault();
      typeKey(13, 0);
    }
  });
  field.addEventListener('input', () => {
    for (const c of field.value) typeKey(0, c.codePointAt(0));
    field.value = '';
  });
  field.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === 'Escape') {
      e.preventDefault();
      typeKey(e.key === 'Enter' ? 13 : 27, 0);
    } else if (e.key === 'Backspace' && !field.value) {
      e.preventDefault();
      typeKey(8, 0);
    }
  });
  function placeField() {
    const show = entry.cells > 0 && !keyRow.hidden;
    field.hidden = !show;
    if (!show) return;
    const rect = canvas.getBoundingClientRect();
    const cell = rect.width / (canvas.width / 8);
    const rowHeight = rect.height / 25;
    Object.assign(field.style, {
      left: `${rect.left + window.scrollX + (entry.column - 1) * cell}px`,
      top: `${rect.top + window.scrollY + (entry.row - 1) * rowHeight}px`,
      width: `${entry.cells * cell}px`,
      height: `${Math.max(rowHeight, 40)}px`,
    });
  }
  new ResizeObserver(placeField).observe(canvas);

  fillRow();
  return {
    // What the program offers now (services/host/web_host.cpp calls this through the page).
    update(keys, next) {
      const changedKeys = keys.join() !== offered.join();
      const wasTyping = entry.cells > 0;
      offered = keys;
      entry = next;
      if (changedKeys) fillRow();
      placeField();
      if (!field.hidden && !wasTyping) field.focus();
      if (changedKeys && fitScreen) fitScreen();
    },
    placeField,
  };
};
