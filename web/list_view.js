// The list view: what a D88 file holds, as the tool's own --list --json has
// it (the facts come from the bridge; this module only writes them out).
import { makeElement } from './dom.js';
import { listOfNames, text } from './texts.js';

// A file with more images than this shows them folded.
const kImagesShownOpen = 8;

// What the tool listed of a D88 file: a short summary (which a choice of the
// set names as its description), what is wrong with it, and its images.
export function holdsView(file) {
  const view = makeElement('div', 'holds');
  const summary = makeElement('p', 'summary');
  summary.id = `holds-${file.id}`;
  view.append(summary);
  const holds = file.holds;
  if (holds === undefined) {
    summary.textContent = text('holds-listing');
    view.dataset.holds = 'listing';
    return view;
  }
  if (holds.failure !== undefined) {
    summary.textContent = text('holds-failed', holds.failure);
    view.dataset.holds = 'failed';
    return view;
  }
  const diskB = holds.images.filter((image) => image.diskB);
  const whole = diskB.find((image) => image.cuts.every((cut) => cut.succeeds));
  const numbers = listOfNames(diskB.map((image) => String(image.number)));
  const count = holds.images.length > 0 ? text('holds-count', holds.images.length) : '';
  if (whole !== undefined) {
    summary.textContent = count + text('holds-disk-b', numbers, diskB.length);
  } else if (diskB.length > 0) {
    const failing = diskB[0].cuts.filter((cut) => !cut.succeeds).map((cut) => cut.file);
    summary.textContent = count + text('holds-disk-b-damaged', numbers, diskB.length, listOfNames(failing));
  } else if (holds.d88) {
    summary.textContent = count + text('holds-no-disk-b');
  } else {
    summary.textContent = text('holds-not-d88');
  }
  view.dataset.holds = whole !== undefined ? 'disk-b' : diskB.length > 0 ? 'disk-b-damaged' :
      holds.d88 ? 'no-disk-b' : 'not-d88';
  summary.classList.toggle('bad', whole === undefined);
  // A file that is no D88 file holds no images and has no problems of one:
  // what the tool made of its bytes as if they were one stays unsaid.
  if (!holds.d88) return view;
  // Not being a D88 file the summary says already.
  for (const problem of holds.problems.filter((found) => found.kind !== 'not-d88')) {
    const line = makeElement('p', 'problem', problemText(problem));
    line.dataset.problem = problem.kind;
    view.append(line);
  }
  if (holds.images.length > 0) {
    const images = makeElement('ol', 'images');
    images.setAttribute('aria-label', text('images-in', file.given));
    for (const image of holds.images) images.append(imageLine(image));
    if (holds.images.length <= kImagesShownOpen) {
      view.append(images);
    } else {
      // A long list of images, folded, so that the other files stay in sight.
      const folded = makeElement('details', 'many-images');
      folded.append(makeElement('summary', '', text('images-many', holds.images.length)), images);
      view.append(folded);
    }
  }
  return view;
}

function problemText(problem) {
  switch (problem.kind) {
    case 'cut-short': return text('problem-cut-short', problem.image, problem.bytesMissing);
    case 'bytes-left-over': return text('problem-bytes-left-over', problem.bytes);
    case 'tracks-outside': return text('problem-tracks-outside', problem.image, problem.tracks);
    case 'disk-size-too-small': return text('problem-disk-size-too-small', problem.image);
    case 'more-than-64-images': return text('problem-more-than-64-images');
    case 'read-error': return text('problem-read-error', problem.error);
    case 'chains-no-disk-holds': return text('problem-chains-no-disk-holds');
    default: return text('problem-other', problem.kind);
  }
}

// One image: its name as the tool decoded it, its media, and for Disk B
// whether the cuts would succeed.
function imageLine(image) {
  const item = makeElement('li');
  item.value = image.number;
  item.dataset.number = image.number;
  const name = makeElement('span', 'image-name', image.name === '' ? text('image-no-name') : image.name);
  // A disk name decoded from Shift_JIS is read as Japanese whatever the page's language.
  if (/[^\x00-\x7f]/.test(image.name)) name.lang = 'ja';
  const media = makeElement('span', 'media', image.media ?? text('image-media-unknown',
      `0x${image.mediaType.toString(16).padStart(2, '0').toUpperCase()}`));
  item.append(name, ' ', media);
  if (image.diskB) {
    item.dataset.diskB = '';
    const failing = image.cuts.filter((cut) => !cut.succeeds).map((cut) => cut.file);
    const cuts = makeElement('span', failing.length ? 'cuts bad' : 'cuts',
                             failing.length ? text('image-cuts-fail', listOfNames(failing)) : text('image-cuts-succeed'));
    item.append(' ', makeElement('strong', 'disk-b', 'Disk B'), ': ', cuts);
  }
  return item;
}

