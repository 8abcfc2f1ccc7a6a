// Gathering the files a person gives, in any order and any number of steps:
// each file's role, the set among several D88 files, the tool's judgement of
// the loader files' sizes, the line of what is still needed, and the notice
// of what was last done to the files. This module alone holds the files.
import { judgeLengths, listInWorker } from './bridge.js';
import { byId, makeElement, pageState } from './dom.js';
import { holdsView } from './list_view.js';
import { listOfNames, pieces, text } from './texts.js';

// The names the tool reads from its folder. A file given under another letter
// case goes into the folder under this name, as a person means it.
const kLoaderAndPrograms = ['IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2'];
export const kLoaderFiles = ['IPL.BIN', 'IPL2.BIN'];
// What the user came for.
export const kNewDisk = 'QDF4GAME.D88';
// Every file the tool writes; a set under one of these names goes into the
// folder under another (the first of these not taken), or the run would
// write over it.
const kOutputNames = ['GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN', kNewDisk];
const kSetFolderNames = ['GAMESET.D88', 'GAMESET2.D88', 'GAMESET3.D88', 'GAMESET4.D88'];
// The endings a D88 set travels under. A file of another name is offered as
// the set once the tool finds by its bytes that it is a D88 file.
const kSetEndings = ['.D88', '.D77', '.88D', '.D68'];
const kRoles = [
  {role: 'set', needed: true},
  {role: 'IPL.BIN', needed: true},
  {role: 'IPL2.BIN', needed: true},
  {role: 'GAME1'},
  {role: 'GAME2'},
  {role: 'other'},
];

let fileCount = 0;        // gives each file given its own number, for the list and for focus
let loaderSizes = {};     // the size each loader file must have, as the tool says
// {name: the name in the tool's folder, given, role, bytes, id, fit: for a loader file, how its size fits,
//  holds: for a D88 file, the tool's facts of it (undefined while they are asked for)}
let gathered = [];
let chosenSet = null;     // the name of the set among several D88 files
let notice = null;        // says, in the language of the moment, the last thing done to the files
// Called when the files change; true when a result shown went with them.
let resultGoes = () => false;

// What to call when the files change (the result made from the earlier ones
// goes): a function that says whether a result went.
export function whenFilesChange(listener) {
  resultGoes = listener;
}

// The sizes the loader files must have, as the tool says, for the section
// that explains them and for the warnings.
export async function learnLoaderSizes() {
  const answer = await judgeLengths({});
  if (answer.sizes !== undefined) loaderSizes = answer.sizes;
  showLoaderSizes();
}

export function showLoaderSizes() {
  const sizes = byId('loader-help').querySelector('[data-text="loader-sizes"]');
  if (loaderSizes['IPL.BIN'] === undefined) return;
  sizes.replaceChildren(...pieces(text('loader-sizes', loaderSizes['IPL.BIN'], loaderSizes['IPL2.BIN'])));
}

// The notice says what was last done to the files; it is kept as a function
// of the language, so that a switch says it again in the other.
export function setNotice(say) {
  notice = say;
  showNotice();
}

export function showNotice() {
  byId('notice').textContent = notice === null ? '' : notice();
}

// "Added A, B (as C), in place of the earlier D.", from what addFiles did.
function addedText(given, replaced, resultGone) {
  const names = given.map((file) => (file.given === file.name ? file.name : text('added-as', file.given, file.name)));
  return text('added', listOfNames(names)) + (replaced.length ? text('in-place-of', listOfNames(replaced)) : '') +
      text('sentence-end') + (resultGone ? text('result-gone') : '');
}

function roleOf(name) {
  const upper = name.toUpperCase();
  if (kLoaderAndPrograms.includes(upper)) return {role: upper, name: upper};
  if (kSetEndings.some((ending) => upper.endsWith(ending))) return {role: 'set', name};
  return {role: 'other', name};
}

// A set named as an output goes into the folder under the first name that no
// other file has there; one already named keeps its name while no file
// given later takes it.
function nameRenamedSets() {
  const renamed = (file) => file.role === 'set' && kOutputNames.includes(file.given.toUpperCase());
  const taken = new Set(gathered.filter((file) => !renamed(file)).map((file) => file.name.toUpperCase()));
  for (const file of gathered.filter(renamed)) {
    const keeps = file.name !== file.given && !taken.has(file.name.toUpperCase());
    const name = keeps ? file.name :
        kSetFolderNames.find((candidate) => !taken.has(candidate)) ?? `GAMESET-${taken.size}.D88`;
    if (chosenSet === file.name) chosenSet = name;
    file.name = name;
    taken.add(name.toUpperCase());
  }
}

const sets = () => gathered.filter((file) => file.role === 'set');

// How well a D88 file serves as the set, by what the tool listed: 0 holds a
// Disk B that every cut succeeds from, 1 a Disk B, 2 a D88 file without it,
// 3 anything else (or not listed yet).
function setRank(file) {
  const images = file.holds?.images;
  if (images === undefined) return 3;
  const diskB = images.filter((image) => image.diskB);
  if (diskB.some((image) => image.cuts.every((cut) => cut.succeeds))) return 0;
  if (diskB.length > 0) return 1;
  return file.holds.d88 ? 2 : 3;
}

// The sets offered best first, in the order given within each rank.
const setsInOrder = () => sets().map((file, index) => ({file, index}))
    .sort((a, b) => setRank(a.file) - setRank(b.file) || a.index - b.index).map(({file}) => file);

// The one set whose Disk B every cut succeeds from, while the person has not
// chosen: with two such sets the choice is theirs.
function preselectedSet() {
  const best = sets().filter((file) => setRank(file) === 0);
  return best.length === 1 ? best[0].name : null;
}

export function theSet() {
  const candidates = sets();
  if (candidates.length === 1) return candidates[0].name;
  return candidates.some((file) => file.name === chosenSet) ? chosenSet : preselectedSet();
}

// The tool's judgement of each loader file's size, asked of the worker.
async function judgeLoaderFiles(files) {
  const lengths = {};
  for (const file of files) if (kLoaderFiles.includes(file.role)) lengths[file.name] = file.bytes.length;
  if (Object.keys(lengths).length === 0) return;
  const answer = await judgeLengths(lengths);
  if (answer.failure !== undefined) return;
  for (const file of files) if (file.name in answer.fits) file.fit = answer.fits[file.name];
}

// A file of a name already given replaces it; the rest are added.
export async function addFiles(fileList) {
  if (fileList.length === 0) return;
  if (pageState() === 'running') {
    setNotice(() => text('not-added-running'));
    return;
  }
  if (pageState() !== 'ready') return;
  const given = await Promise.all(Array.from(fileList, async (file) => (
    {given: file.name, ...roleOf(file.name), bytes: new Uint8Array(await file.arrayBuffer()), id: ++fileCount})));
  await judgeLoaderFiles(given);
  const replaced = [];
  for (const file of given) {
    const at = gathered.findIndex((old) => (old.role === 'set' && file.role === 'set' ? old.given === file.given :
                                                                                          old.name === file.name));
    if (at >= 0) {
      replaced.push(gathered[at].role === 'set' ? gathered[at].given : gathered[at].name);
      if (chosenSet === gathered[at].name) chosenSet = null;
      gathered.splice(at, 1);
    }
    gathered.push(file);
  }
  nameRenamedSets();
  const resultGone = resultGoes();
  setNotice(() => addedText(given, replaced, resultGone));
  showGathered();
  listFiles(given.filter((file) => (file.role === 'set' || file.role === 'other') && gathered.includes(file)));
}

// What each file just given holds, asked once, as the file comes: for a D88
// file its images, and for a file of another name whether it is a D88 file,
// which makes it one that can be the set. An answer for a file that was
// replaced or removed meanwhile is dropped.
async function listFiles(files) {
  if (files.length === 0) return;
  const answer = await listInWorker(files.map((file) => ({bytes: file.bytes})));
  const current = files.filter((file) => gathered.includes(file));
  if (current.length === 0) return;
  for (const file of current) {
    const facts = answer.failure === undefined ? answer.files[files.indexOf(file)] : undefined;
    file.holds = facts === undefined || facts.opened === false ?
        {failure: answer.failure ?? facts?.error ?? 'no answer'} : facts;
    if (file.role === 'other' && file.holds.d88) file.role = 'set';
  }
  nameRenamedSets();
  showGathered();
}

function removeFile(removed) {
  gathered = gathered.filter((file) => file !== removed);
  const name = removed.role === 'set' ? removed.given : removed.name;
  const gone = resultGoes();
  setNotice(() => text('removed', name) + (gone ? text('result-gone') : ''));
  showGathered();
  byId('files').focus();
}

export function fitWarning(file) {
  if (file.fit === 'empty') return text('fit-empty', file.name);
  if (file.fit === 'short' || file.fit === 'longer') return text(`fit-${file.fit}`, file.name, loaderSizes[file.name]);
  return null;
}

function fileEntry(file, several) {
  const item = makeElement('span', 'file');
  const shownName = file.role === 'set' ? file.given : file.name;
  if (several) {
    const radio = makeElement('input');
    radio.type = 'radio';
    radio.name = 'set';
    radio.value = file.name;
    radio.id = `set-${gathered.indexOf(file)}`;
    radio.dataset.focus = `set-${file.id}`;
    radio.checked = file.name === theSet();
    radio.setAttribute('aria-describedby', `holds-${file.id}`);
    radio.addEventListener('change', () => {
      chosenSet = radio.value;
      if (resultGoes()) setNotice(() => text('result-gone').trim());
      showNeeded();
    });
    const label = makeElement('label', 'name', shownName);
    label.htmlFor = radio.id;
    item.append(radio, ' ', label);
  } else {
    item.append(makeElement('span', 'name', shownName));
  }
  if (file.given !== shownName) item.append(' ', makeElement('span', 'note', text('given-as', file.given)));
  if (file.name !== shownName) item.append(' ', makeElement('span', 'note', text('handed-as', file.name)));
  item.append(' ', makeElement('span', 'size', text('bytes', file.bytes.length)), ' ');
  const remove = makeElement('button', 'remove secondary', text('remove'));
  remove.type = 'button';
  remove.setAttribute('aria-label', text('remove-name', shownName));
  remove.disabled = pageState() !== 'ready';
  remove.dataset.focus = `remove-${file.id}`;
  remove.addEventListener('click', () => removeFile(file));
  item.append(remove);
  if (file.role === 'other' && file.holds !== undefined && file.holds.failure === undefined) {
    item.append(makeElement('span', 'unused', text('other-unused')));
  }
  const warning = resultOnScreen() ? null : fitWarning(file);
  if (warning !== null) {
    const line = makeElement('span', `fit ${file.fit}`, warning);
    line.dataset.fit = file.fit;
    item.append(line);
  }
  return item;
}

export function showGathered() {
  const list = byId('gathered');
  // A list that comes while a control here has focus keeps it there.
  const focused = list.contains(document.activeElement) ? document.activeElement.dataset.focus : undefined;
  list.replaceChildren();
  const several = sets().length > 1;
  for (const {role, needed} of kRoles) {
    const files = role === 'set' ? setsInOrder() : gathered.filter((file) => file.role === role);
    if (files.length === 0 && !needed) continue;
    const item = makeElement('li');
    item.dataset.role = role;
    item.append(makeElement('span', 'role', text(several && role === 'set' ? 'role-set-several' : `role-${role}`)));
    if (files.length === 0) item.append(makeElement('span', 'missing', text('still-needed')));
    const entries = makeElement('div', 'entries');
    for (const file of files) {
      if (role !== 'set') {
        entries.append(fileEntry(file, false));
        continue;
      }
      const entry = makeElement('div', 'entry');
      entry.append(fileEntry(file, several), holdsView(file));
      entries.append(entry);
    }
    if (files.length > 0) item.append(entries);
    if (several && role === 'set') {
      entries.setAttribute('role', 'radiogroup');
      entries.setAttribute('aria-label', text('which-set'));
    }
    list.append(item);
  }
  if (focused !== undefined) list.querySelector(`[data-focus="${focused}"]`)?.focus();
  showNeeded();
}

// A result on screen says the loader files' sizes itself, so the list and
// the line under it say them only before a run.
const resultOnScreen = () => !byId('result').hidden;

const badlySized = (files) => files.filter((file) => file.fit === 'empty' || file.fit === 'short');

function showNeeded() {
  const ready = pageState() === 'ready';
  const missing = kRoles.filter(({role, needed}) => needed && !gathered.some((file) => file.role === role))
                        .map(({role}) => (role === 'set' ? text('the-set') : role));
  const set = theSet();
  // A set in which the tool found no Disk B takes its programs from an
  // earlier run's GAME1 and GAME2, which are then needed too.
  const setFile = gathered.find((file) => file.role === 'set' && file.name === set);
  const images = setFile?.holds?.images;
  // A file that is no D88 file at all wants a set in its place, not the
  // programs of an earlier run.
  if (setFile?.holds !== undefined && setFile.holds.d88 === false) {
    missing.unshift(text('the-set'));
  } else if (images !== undefined && !images.some((image) => image.diskB)) {
    for (const role of ['GAME1', 'GAME2']) {
      if (!gathered.some((file) => file.role === role)) missing.push(role);
    }
  }
  let said;
  if (sets().length > 1 && set === null) {
    said = text('choose-set');
  } else if (missing.length > 0) {
    said = text('still-needed-list', listOfNames(missing));
  } else {
    said = text('everything-here');
  }
  const taken = sets().length > 1 && set !== null && !sets().some((file) => file.name === chosenSet);
  if (taken) said = text('chosen-for-you', sets().find((file) => file.name === set).given) + said;
  const warned = resultOnScreen() ? [] : badlySized(gathered).map((file) => file.name);
  if (warned.length > 0) said += text('loader-warned', listOfNames(warned), warned.length);
  if (set !== null && missing.length > 0) said += text('can-make-anyway');
  byId('needed').textContent = said;
  byId('make').disabled = !ready || set === null;
  byId('clear').disabled = !ready || gathered.length === 0;
  byId('files').disabled = !ready;
}

export function removeAll() {
  gathered = [];
  chosenSet = null;
  const gone = resultGoes();
  setNotice(() => text('removed-all') + (gone ? text('result-gone') : ''));
  showGathered();
  byId('files').focus();
}

// The files of a run, as they are now, and the set it runs on; null while
// there is no set to run on.
export function filesForRun() {
  const setName = theSet();
  if (setName === null) return null;
  if (sets().length > 1) chosenSet = setName;  // a list that comes later does not change the set of a run
  return {setName, files: gathered.map((file) => ({...file}))};
}
