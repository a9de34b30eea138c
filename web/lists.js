// A parent's word lists in the browser, kept as safe as in a desktop's word folder. The lists
// live in the browser's storage under their names in capitals (names are found without regard to
// case, as on the desktop), as strings of one character per byte; the samples are built in. A
// save keeps the old list as its backup (TILE1.BAK); the list menu shows every backup and every
// list saved beside one (TILE1.NEW), exports any of them, and Put back swaps a list with its
// previous one. Those names, and the rules a list must meet, are the program's: the browser host
// hands them over as it starts (wordLists below, from services/word_lists.h). A list the storage
// refuses (full, private browsing) stays in the tab, over a reload too, until it is exported or
// saved; the tab asks before it closes while one is held or a program holds unsaved work. Import
// takes only what the games can play. page.js calls this with what it shares:
// { say(text), focus(), storageGet(key), storageSet(key, value) }.
playden.startLists = function (page) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const { say, storageGet, storageSet } = page;
  const kStoragePrefix = 'playden.words.';
  const kHeldPrefix = 'playden.held.';  // in sessionStorage: lists the storage refused, until exported
  const listNames = Object.keys(playden.samples).sort();
  // Each list's names and rules, by its name, from the host: { backup, beside, rules }.
  const known = new Map();
  let listsKnown;
  const whenListsKnown = new Promise((resolve) => { listsKnown = resolve; });
  function wordLists(families) {
    for (const { files, ...rules } of families) {
      for (const { name, backup, beside } of files) known.set(name, { backup, beside, rules });
    }
    listsKnown();
    showLists();
  }
  const backupOf = (name) => known.get(name).backup;
  const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  const textOf = (bytes) => Array.from(bytes, (b) => String.fromCharCode(b)).join('');

  // --- Storage ------------------------------------------------------------------------------
  // Lists the storage refused, by name: the games and Export read them from here.
  const unsaved = new Map();
  const held = {
    keep(name, text) {
      try { sessionStorage.setItem(kHeldPrefix + name, text); } catch { /* kept for as long as the tab is open */ }
    },
    drop(name) {
      try { sessionStorage.removeItem(kHeldPrefix + name); } catch { /* nothing held */ }
    },
    names() {
      try {
        return Object.keys(sessionStorage).filter((k) => k.startsWith(kHeldPrefix)).map((k) => k.slice(kHeldPrefix.length));
      } catch { return []; }
    },
  };
  // Lists held but not exported since: what a closed tab would lose.
  const notExported = new Set();
  function ownList(name) {
    name = name.toUpperCase();
    return unsaved.has(name) ? unsaved.get(name) : storageGet(kStoragePrefix + name);
  }
  function wordFile(name) {
    const own = ownList(name);
    return own !== null ? own : playden.samples[name.toUpperCase()] ?? null;
  }
  function hold(name, text) {
    unsaved.set(name, text);
    held.keep(name, text);
    notExported.add(name);
  }
  function release(name) {
    unsaved.delete(name);
    held.drop(name);
    notExported.delete(name);
  }
  const refusedText = (name) => `This browser would not keep ${name} (its storage is full or turned off, as in private ` +
    'browsing). The list stays in this tab, over a reload too, until it is saved: choose it beside Export and ' +
    'export it to keep it as a file.';

  // What became of a list written (the host's kPage* codes).
  const kBackupKept = 0, kRefused = 1, kCreated = 2, kNameTaken = 3;
  // `backup` names where a replaced list's old contents go. The old contents are the list the
  // storage kept (or the sample), never one only this tab holds: the list a parent last saved is
  // what a backup must keep.
  function writeWordFile(name, bytes, createOnly, backup) {
    name = name.toUpperCase();
    const text = textOf(bytes);
    if (createOnly && wordFile(name) !== null) return kNameTaken;
    const before = storageGet(kStoragePrefix + name) ?? playden.samples[name] ?? null;
    const kept = (before === null || storageSet(kStoragePrefix + backup, before)) &&
      storageSet(kStoragePrefix + name, text);
    if (kept) {
      release(name);
      showLists();
      return before === null ? kCreated : kBackupKept;
    }
    hold(name, text);
    showLists(name);
    say(refusedText(name));
    return kRefused;
  }

  // --- Whether the storage will last --------------------------------------------------------
  // The browser is asked to keep the page's storage when a parent first changes or imports a
  // list (asking may show the browser's own question); where it cannot be sure the lists will be
  // kept, the page says so once, before the first save.
  const kSmallQuota = 120 << 20;  // a private window's storage is about this small, or smaller
  let storageDoubt = null, doubtSaid = false;
  function checkStorage() {
    storageDoubt = storageDoubt || (async () => {
      const storage = navigator.storage;
      if (!storage || !storage.persist || !storage.estimate) return 'it cannot promise to keep them';
      const kept = (await storage.persisted()) || (await storage.persist());
      const { quota } = await storage.estimate();
      if (quota !== undefined && quota < kSmallQuota) return 'its storage here is small, as in a private window';
      return kept ? '' : 'it has not promised to keep them';
    })().catch(() => 'it cannot promise to keep them');
    return storageDoubt;
  }
  // The warning, the first time only ('' once said or when there is no doubt).
  async function storageWarning() {
    const doubt = await checkStorage();
    if (!doubt || doubtSaid) return '';
    doubtSaid = true;
    return `This browser may not keep your word lists (${doubt}): use Export to keep a copy of each list you make.`;
  }
  let programUnsaved = false;
  function unsavedWork(flag) {
    programUnsaved = flag;
    if (flag) storageWarning().then((warning) => warning && say(warning));
  }
  // Closing the tab asks while a program holds unsaved work or the tab holds a list not exported.
  window.addEventListener('beforeunload', (e) => {
    if (!programUnsaved && notExported.size === 0) return;
    e.preventDefault();
    e.returnValue = true;  // what older browsers ask for
  });

  // --- What the games can play --------------------------------------------------------------
  // The items of a word file as the games' reader takes them (services/text_file.cpp): the bytes
  // are UTF-8 (a leading byte-order mark skipped), else one PC character each; Ctrl-Z ends the
  // text; blanks, tabs and line ends before an item are skipped; an item ends at a comma or line
  // end and loses its trailing blanks, or is enclosed in double quotes (which may enclose commas)
  // with whatever follows the closing quote up to the separator left out.
  function readItems(text) {
    const items = [], lineEnd = (c) => c === '\r' || c === '\n', blank = (c) => c === ' ' || c === '\t';
    let pos = 0;
    for (;;) {
      while (pos < text.length && (blank(text[pos]) || lineEnd(text[pos]))) pos++;
      if (pos >= text.length) return items;
      let item = '';
      if (text[pos] === '"') {
        for (pos++; pos < text.length && text[pos] !== '"' && !lineEnd(text[pos]); pos++) item += text[pos];
        while (pos < text.length && text[pos] !== ',' && !lineEnd(text[pos])) pos++;
      } else {
        for (; pos < text.length && text[pos] !== ',' && !lineEnd(text[pos]); pos++) item += text[pos];
        item = item.replace(/[ \t]+$/, '');
      }
      items.push(item.slice(0, 255));
      if (text[pos] === ',') pos++;
    }
  }
  // A file to import as `name`, checked: { bytes } to store (UTF-16 with a mark made UTF-8), or
  // { fault } saying why no game could play it.
  function checkImport(name, bytes) {
    if (bytes.length === 0) return { fault: 'it is empty' };
    const mark = bytes[0] === 0xff && bytes[1] === 0xfe ? 'utf-16le' : bytes[0] === 0xfe && bytes[1] === 0xff ? 'utf-16be' : '';
    if (mark) {
      try {
        bytes = new TextEncoder().encode(new TextDecoder(mark, { fatal: true }).decode(bytes));
      } catch {
        return { fault: 'it is not readable UTF-16 text' };
      }
    } else {
      // UTF-16 without a mark: zero bytes at every other place, and only there.
      let even = 0, odd = 0;
      for (let i = 0; i < bytes.length; i++) if (bytes[i] === 0) i % 2 ? odd++ : even++;
      if ((even === 0) !== (odd === 0) && Math.max(even, odd) * 4 >= bytes.length) {
        return { fault: 'it is UTF-16 text without a byte-order mark: save it as UTF-8' };
      }
    }
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      text = textOf(bytes);
    }
    text = text.split('\x1a')[0];
    const control = /[\x00-\x08\x0b\x0c\x0e-\x19\x1b-\x1f]/.exec(text);
    if (control) {
      return { fault: `it is not text: it holds control bytes (0x${control[0].charCodeAt(0).toString(16).padStart(2, '0')})` };
    }
    const { rules } = known.get(name);
    const words = readItems(text).slice(0, rules.words);
    if (words.length === 0) return { fault: 'it is empty' };
    if (words.length < rules.words) return { fault: `it holds ${words.length} words; ${rules.game} needs ${rules.words}` };
    const shown = words.map((w) => w.replace(/^[ \t]+|[ \t]+$/g, ''));
    for (let i = 0; i < words.length; i++) {
      if (!shown[i]) return { fault: `word ${i + 1} is empty` };
      if ([...words[i]].length > rules.longest) {
        return { fault: `word ${i + 1} (${shown[i]}) is longer than the ${rules.longest} letters ${rules.game} shows` };
      }
      const first = rules.distinct ? shown.indexOf(shown[i]) : i;
      if (first < i) return { fault: `words ${first + 1} and ${i + 1} are both "${shown[i]}": no child could tell the boxes apart` };
    }
    return { bytes };
  }

  // --- The list menu, Export, Import, Put back ----------------------------------------------
  // Each list, with its previous version (its backup) and a list saved beside it where the
  // storage holds them.
  const menu = $('list');
  function entryText(entry) {
    return listNames.includes(entry) ? wordFile(entry) : storageGet(kStoragePrefix + entry);
  }
  function showLists(choose) {
    const chosen = choose || menu.value;
    menu.textContent = '';
    for (const name of listNames) {
      menu.add(new Option(unsaved.has(name) ? `${name} (only in this tab)` : name, name));
      if (!known.has(name)) continue;
      const { backup, beside } = known.get(name);
      for (const [entry, what] of [[backup, 'previous'], [beside, 'saved beside']]) {
        if (storageGet(kStoragePrefix + entry) !== null) menu.add(new Option(`${entry} (${what} ${name})`, entry));
      }
    }
    menu.value = [...menu.options].some((o) => o.value === chosen) ? chosen : listNames[0];
    showPutBack();
  }
  // Put back acts on a list or its previous version, where there is one.
  const listOf = (entry) => [...known].find(([name, n]) => entry === name || entry === n.backup || entry === n.beside)?.[0];
  function showPutBack() {
    const name = listOf(menu.value);
    $('put-back').disabled = !name || menu.value === known.get(name).beside ||
      storageGet(kStoragePrefix + backupOf(name)) === null;
  }
  menu.addEventListener('change', showPutBack);
  window.addEventListener('storage', () => showLists());  // another tab wrote a list

  $('export').addEventListener('click', () => {
    const entry = menu.value, text = entryText(entry);
    if (text === null) return showLists();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytesOf(text)], { type: 'text/plain' }));
    link.download = entry;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    if (unsaved.has(entry)) {
      held.drop(entry);
      notExported.delete(entry);
    }
  });

  // The list and its previous version change places, so that Put back again undoes it.
  $('put-back').addEventListener('click', () => {
    const name = listOf(menu.value);
    if (!name) return showLists();
    const previous = backupOf(name);
    const now = wordFile(name), before = storageGet(kStoragePrefix + previous);
    if (before === null) return showLists();
    if (storageSet(kStoragePrefix + name, before) && storageSet(kStoragePrefix + previous, now)) {
      release(name);
      say(`${name} is its previous list again; the list it replaced is now ${previous} (Put back again undoes this).`);
    } else {
      storageSet(kStoragePrefix + name, now);
      say(`This browser would not store ${name} (its storage is full or turned off): nothing was changed.`);
    }
    showLists(name);
    page.focus();
  });

  $('import').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', async (e) => {
    await whenListsKnown;  // a file is checked against the rules of its list
    const said = [], done = [];
    for (const file of e.target.files) {
      const name = file.name.toUpperCase();
      if (!listNames.includes(name) || !known.has(name)) {
        said.push(`${file.name} is not one of the word lists (${listNames.join(', ')}): rename it to the list it replaces.`);
        continue;
      }
      if (file.size > 1 << 20) {
        said.push(`${file.name} is ${file.size} bytes, too big for a word list.`);
        continue;
      }
      const checked = checkImport(name, new Uint8Array(await file.arrayBuffer()));
      if (checked.fault) {
        said.push(`${file.name} was not imported: ${checked.fault}. ${name} is as it was.`);
      } else if (textOf(checked.bytes) === wordFile(name)) {
        said.push(`${name} already holds that list.`);
      } else if (writeWordFile(name, checked.bytes, false, backupOf(name)) !== kRefused) {
        done.push(name);
      } else {
        said.push(refusedText(name));
      }
    }
    if (done.length) {
      said.unshift(`Imported ${done.join(', ')}: the games use ${done.length > 1 ? 'them' : 'it'} from their next start; ` +
        `the list${done.length > 1 ? 's' : ''} replaced ${done.length > 1 ? 'are' : 'is'} in the menu as ` +
        `${done.map(backupOf).join(', ')}.`);
      said.push(await storageWarning());
    }
    say(said.filter(Boolean).join(' '));
    showLists(done[0]);
    e.target.value = '';
    page.focus();
  });

  // Lists held by this tab before a reload come back, and the page says so.
  for (const name of held.names()) {
    const text = (() => { try { return sessionStorage.getItem(kHeldPrefix + name); } catch { return null; } })();
    if (text !== null && listNames.includes(name)) {
      unsaved.set(name, text);
      notExported.add(name);
    }
  }
  showLists(unsaved.size ? [...unsaved.keys()][0] : undefined);
  if (unsaved.size) {
    const one = unsaved.size === 1;
    say(`${[...unsaved.keys()].join(', ')} ${one ? 'is' : 'are'} kept only in this tab: the browser's storage refused ` +
      `${one ? 'it' : 'them'}. Choose ${one ? 'it' : 'each'} beside Export and export ${one ? 'it' : 'them'} to keep ` +
      `${one ? 'it' : 'them'} as a file.`);
  }

  return {
    fileSize: (name) => { const file = wordFile(name); return file === null ? -1 : file.length; },
    fileBytes: (name) => bytesOf(wordFile(name)),
    fileWrite: writeWordFile,
    wordLists,
    unsavedWork,
  };
};
