// The page's words, in English and Japanese, and the language of the moment,
// which this module alone holds: every other part asks text() for a text by
// its key.
import { byId, makeElement } from './dom.js';

const kLanguageKey = 'qdf4game.language';

// Every text the page shows, by key, in each language: a string, a list of
// pieces (strings, {code}, {tag}, {link, href}), or a function of the values
// it names. The tool's own lines come from the tool, in both languages.
export const kTexts = {
  en: {
    'title': 'qdf4game: a boot disk for the bonus game',
    'language-switch': 'Language',
    'intro': ['Cuts the bonus game out of a game\'s D88 set and makes ', {code: 'QDF4GAME.D88'},
              ', a disk that boots it with your own boot loader.'],
    'private': 'Everything happens in this page: no file leaves your machine.',
    'give-heading': '1. Your files',
    'give-help': ['Add the D88 set and the two parts of your boot loader, ', {code: 'IPL.BIN'}, ' and ',
                  {code: 'IPL2.BIN'}, ', one at a time or all together, or drop them anywhere on the page. ' +
                  'For a set without Disk B, also add the ', {code: 'GAME1'}, ' and ', {code: 'GAME2'},
                  ' of an earlier run.'],
    'add-files': 'Add files…',
    'gathered': 'The files given so far',
    'role-set': 'The D88 set',
    'role-set-several': 'The D88 set: there are several D88 files. Which one is the set?',
    'role-IPL.BIN': 'IPL.BIN, the first part of the boot loader',
    'role-IPL2.BIN': 'IPL2.BIN, the second part of the boot loader',
    'role-GAME1': 'GAME1 of an earlier run (only for a set without Disk B)',
    'role-GAME2': 'GAME2 of an earlier run (only for a set without Disk B)',
    'role-other': 'Other files (handed to the tool as they are)',
    'other-unused': 'Not a D88 set, nor IPL.BIN, IPL2.BIN, GAME1 or GAME2, so the tool does not use it. ' +
        'If it is one of them under another name, give it that name and add it again.',
    'which-set': 'Which D88 file is the set?',
    'still-needed': 'still needed',
    'given-as': (given) => `(given as ${given})`,
    'handed-as': (name) => `(handed to the tool as ${name}, because the tool writes a file of this name)`,
    'remove': 'Remove',
    'remove-name': (name) => `Remove ${name}`,
    'bytes': (count) => `${count.toLocaleString('en')} ${count === 1 ? 'byte' : 'bytes'}`,
    'fit-empty': (name) => `Empty: with it the new disk stays blank. Add your real ${name}.`,
    'fit-short': (name, size) => `Shorter than the ${size.toLocaleString('en')} bytes it must have: the rest of its ` +
        'sectors would keep bytes that the tool left there (after a Disk B, bytes of GAME2), not your loader, ' +
        'and the disk may not boot.',
    'fit-longer': (name, size) => `Longer than ${size.toLocaleString('en')} bytes: the bytes after the ` +
        `first ${size.toLocaleString('en')} do not reach the disk.`,
    // What a D88 file holds, as the tool lists it, before any run.
    'holds-listing': 'Looking at what it holds…',
    'holds-failed': (why) => `What it holds could not be looked at: ${why}`,
    'holds-not-d88': 'This is not a D88 disk image: a run finds no Disk B in it.',
    'holds-count': (count) => `${count.toLocaleString('en')} ${count === 1 ? 'image' : 'images'}. `,
    'holds-disk-b': (numbers, count) => `Disk B is ${count > 1 ? 'images' : 'image'} ${numbers}: the bonus game ` +
        'can be cut from it.',
    'holds-disk-b-damaged': (numbers, count, cuts) => `Disk B is ${count > 1 ? 'images' : 'image'} ${numbers}, ` +
        `but ${cuts} cannot be cut from it: some of the sectors are missing.`,
    'holds-no-disk-b': 'No image is Disk B: a run with it needs the GAME1 and GAME2 of an earlier run.',
    'images-in': (name) => `The images in ${name}`,
    'image-no-name': '(no name)',
    'image-media-unknown': (type) => `unknown media (type ${type})`,
    'image-cuts-succeed': 'the bonus game can be cut from it',
    'images-many': (count) => `The ${count.toLocaleString('en')} images`,
    'image-cuts-fail': (cuts) => `cannot cut ${cuts}`,
    'problem-cut-short': (image, bytes) => `The file is cut short, perhaps by a download that stopped: image ${image} needs ` +
        `${bytes.toLocaleString('en')} more ${bytes === 1 ? 'byte' : 'bytes'} than the file holds. ` +
        'A run reads no image after it.',
    'problem-bytes-left-over': (bytes) => `After the last image come ${bytes.toLocaleString('en')} ` +
        `${bytes === 1 ? 'byte' : 'bytes'} that make no image; a run leaves them aside.`,
    'problem-tracks-outside': (image, tracks) => `Image ${image} has ${tracks.toLocaleString('en')} ` +
        `${tracks === 1 ? 'track' : 'tracks'} placed outside the image; a run cannot read ${tracks === 1 ? 'it' : 'them'}.`,
    'problem-disk-size-too-small': (image) => `Image ${image} says it is smaller than its own header, ` +
        'so a run reads the next image from inside it.',
    'problem-more-than-64-images': 'The file holds more than 64 images; a run reads only the first 64.',
    'problem-read-error': (error) => `The file could not be read to its end: ${error}.`,
    'problem-chains-no-disk-holds': 'Its sector records form chains that no disk holds, ' +
        'so it was read no further.',
    'problem-other': (kind) => `Something else is wrong with it as a D88 file (${kind}).`,
    'chosen-for-you': (name) => `${name} is taken as the set, as the one that holds Disk B. `,
    'the-set': 'the D88 set',
    'choose-set': 'Choose which D88 file is the set.',
    'still-needed-list': (names) => `Still needed: ${names}.`,
    'everything-here': 'Everything is here.',
    'can-make-anyway': ' You can make the disk now and see what is missing.',
    'loader-warned': (names, count) => ` But ${names} ${count > 1 ? 'are' : 'is'} not the right size: see the list above.`,
    'make-heading': '2. Make the disk',
    'make': 'Make the disk',
    'clear': 'Remove all files',
    'running': 'Making the disk…',
    'stop': 'Stop',
    'added': (names) => `Added ${names}`,
    'added-as': (given, name) => `${given} (as ${name})`,
    'in-place-of': (names) => `, in place of the earlier ${names}`,
    'sentence-end': '.',
    'removed': (name) => `Removed ${name}.`,
    'removed-all': 'Removed all files.',
    'result-gone': ' The result of the last run was taken away: it was for other files.',
    'not-added-running': 'Not added: the disk is being made. Add them when it is done, or stop it.',
    'cannot-run': (error) => `This browser cannot run the tool: ${error}`,
    'also-made': 'Also made',
    'details': 'Details: what the tool printed',
    'originals': 'Show the tool\'s original Japanese lines',
    'log-order': ['In the order the tool wrote them; ', {tag: 'error'}, ' marks what went to its error stream, ',
                  {tag: 'note'}, ' the tool\'s hints: what to do next.'],
    'tag-error': 'error',
    'tag-note': 'note',
    'nothing': '(nothing)',
    'exit-status': (status) => `The tool's exit status: ${status}.`,
    'no-status': 'No exit status.',
    'stopped-status': 'Stopped before the end: the tool wrote nothing that is shown here.',
    'command': (command, names) => ['The tool ran as ', {code: command}, `, given ${names}.`],
    'command-renamed': (given, name) => ` Your ${given} was given to it as ${name}.`,
    'footer': 'qdf4game, version',
    'drop-hint': 'Drop the files to add them',
    'download': (name) => `Download ${name}`,
    'blank-label': 'a blank disk: it does not boot',
    'cuts-help': 'GAME1 and GAME2 are the bonus game\'s two programs as cut from Disk B; the .BIN files hold ' +
        'the same behind a BSAVE header. The disk needs none of them; keep GAME1 and GAME2 to make a disk ' +
        'from a set without Disk B.',
    'blank-help': 'Kept only to look at: do not use it as a boot disk.',
    'list': (names) => (names.length < 2 ? names.join('') :
        `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`),
    'is': (count) => (count > 1 ? 'are' : 'is'),
    // The results: what happened, cause first, then the one thing to do.
    'stopped': 'Stopped: no disk was made.',
    'stopped-next': 'Your files are still here: make the disk again when you are ready.',
    'not-started': 'The tool could not be started.',
    'crashed': 'The tool stopped abnormally.',
    'browser-said': (why) => `The browser said: ${why}. Reload the page and make the disk again.`,
    'ready': 'Your disk is ready.',
    'ready-next': (disk) => `Download ${disk}, open it in the emulator's first drive and reset the machine: ` +
        'with a boot loader written for this disk\'s layout, it boots the bonus game.',
    'made-short': (names) => `The disk was made with a short ${names}.`,
    'made-short-next': (names, count) => `The rest of ${count > 1 ? 'their' : 'its'} sectors holds bytes that the tool left there, not your loader, so ` +
        `the disk may not boot. Add the whole ${names} of your boot loader and make the disk again.`,
    'blank-because': (missing, missingCount, empty, emptyCount) => 'The disk is blank because ' +
        [missing && `${missing} ${missingCount > 1 ? 'are' : 'is'} missing`,
         empty && `${empty} ${emptyCount > 1 ? 'are' : 'is'} empty`].filter(Boolean).join(' and ') + '.',
    'add-next': (names) => `Add ${names} and make the disk again.`,
    'blank-over-other': (name) => `The earlier ${name} you gave the page was not blank; here a blank disk took its place ` +
        '(your own copy of it is unchanged).',
    'replace-next': (names) => `Add your real ${names} in place of the empty ${names.includes(' and ') ? 'ones' : 'one'} and make the disk again.`,
    'add-replace-next': (missing, empty) => `Add ${missing}, put your real ${empty} in place of the empty one, ` +
        'and make the disk again.',
    'about-loader': 'What the boot loader is',
    'not-a-set': (set) => `${set} is not a D88 file, so it holds none of the game's disks, and the disk is blank.`,
    'not-a-set-earlier': (set) => `${set} is not a D88 file: the disk holds the GAME1 and GAME2 of an earlier run.`,
    'not-a-set-next': 'Add the D88 file that holds the game\'s disks (the set) and make the disk again.',
    'no-disk-b': (set) => `No Disk B was found in ${set}, so the disk is blank.`,
    'no-disk-b-and': (set, others, count) => `No Disk B was found in ${set}, and ${others} ${count > 1 ? 'are' : 'is'} ` +
        'missing, so the disk is blank.',
    'no-disk-b-next': 'Add the set that holds Disk B and make the disk again. ' +
        'The other way is to add the GAME1 and GAME2 of an earlier run.',
    'no-disk-b-and-next': (others) => `Add the set that holds Disk B and ${others}, then make the disk again. ` +
        'In place of Disk B you can also add the GAME1 and GAME2 of an earlier run.',
    'not-cut': (names) => `${names} could not be read from Disk B, so the disk is blank.`,
    'not-cut-next': 'The set may be damaged: give another copy of it, or the GAME1 and GAME2 of an earlier run, ' +
        'and make the disk again.',
    'blank-unknown': 'The disk is blank: a part of the boot loader or a program could not be loaded.',
    'see-details': 'The tool\'s lines under "Details" below say which; put it right and make the disk again.',
    'set-unusable': (set) => `${set} could not be used as the set, so no disk was made.`,
    'set-unusable-next': 'The tool\'s lines under "Details" below say why. Add another copy of the set and make the disk again.',
    'not-written': 'The new disk could not be written, so no disk was made.',
    'not-written-next': 'Make the disk again; if it fails again, the tool\'s lines under "Details" below say why.',
    'other-status': (status) => `The tool ended with status ${status}.`,
    'other-status-next': 'The tool\'s lines under "Details" below say why.',
    'no-outcome': (status) => `The tool ended with status ${status} without saying what it did.`,
    // The boot loader, told once, for the section under the files.
    'loader-heading': 'The boot loader: IPL.BIN and IPL2.BIN',
    'loader-what': ['The new disk starts the bonus game through a boot loader in two files: ', {code: 'IPL.BIN'},
                    ' goes into the first sector of the disk, which the computer reads when it starts, and ',
                    {code: 'IPL2.BIN'}, ' into the next two sectors. Together they load the game\'s programs ' +
                    'from the disk into memory and start them.'],
    'loader-not-included': 'This page does not include a boot loader, and cannot: it is code for the game\'s ' +
        'computer, which you bring yourself, written or adapted for the layout in the table below.',
    'loader-sizes': (ipl, ipl2) => ['Sizes: ', {code: 'IPL.BIN'}, ` must be exactly ${ipl.toLocaleString('en')} bytes, `,
                                    {code: 'IPL2.BIN'}, ` exactly ${ipl2.toLocaleString('en')} bytes.`],
    'loader-short': 'A shorter file fills only the start of its sectors; the rest of them keeps what the tool held there ' +
        '(after a Disk B, the bytes of GAME2 at the same places). ' +
        'The page warns about it before the run and says so in the result.',
    'loader-long': 'Of a longer file only the first bytes, up to that size, reach the disk.',
    'loader-empty': 'An empty or missing file leaves the new disk blank: nothing is written into it.',
    'layout-intro': 'The new disk is one 2D disk: 40 cylinders (C 0–39) of two heads (H 0–1), so 80 tracks; ' +
        'the track index is C × 2 + H. Each track holds 16 sectors (R 1–16) of 256 bytes. Everything not ' +
        'in the table is zero bytes.',
    'layout-caption': 'Where each part lies on the new disk',
    'col-part': 'Part',
    'col-track': 'Track',
    'col-bytes': 'Bytes',
    'col-load': 'Load at',
    'start-at': 'starts at',
    'layout-notes': 'The addresses are hexadecimal. Within a track the bytes follow the order of R. A program\'s ' +
        'tracks follow each other in memory from its load address on: GAME1 fills B000–D9FF, GAME2 A000–C7FF. ' +
        'Each program is started at its start address.',
  },
  ja: {
    'title': 'qdf4game: おまけゲームの起動ディスクを作る',
    'language-switch': '表示言語',
    'intro': ['ゲームの D88 セットからおまけゲームを切り出し、ご自分で用意したブートローダで起動する ',
              {code: 'QDF4GAME.D88'}, ' を作ります。'],
    'private': '処理はすべてこのページの中で行われます。ファイルがお使いのコンピュータの外に送られることはありません。',
    'give-heading': '1. 使うファイル',
    'give-help': ['D88 セットと、ブートローダの二つのファイル ', {code: 'IPL.BIN'}, ' と ', {code: 'IPL2.BIN'},
                  ' を加えてください。一つずつでもまとめてでもかまいません。ページのどこにドロップしても加えられます。' +
                  'Disk B のないセットでは、以前に作った ', {code: 'GAME1'}, ' と ', {code: 'GAME2'},
                  ' も加えてください。'],
    'add-files': 'ファイルを追加…',
    'gathered': 'これまでに加えたファイル',
    'role-set': 'D88 セット',
    'role-set-several': 'D88 セット: D88 ファイルが複数あります。どれがセットですか。',
    'role-IPL.BIN': 'IPL.BIN (ブートローダの前半)',
    'role-IPL2.BIN': 'IPL2.BIN (ブートローダの後半)',
    'role-GAME1': '以前に作った GAME1 (Disk B のないセットのときだけ)',
    'role-GAME2': '以前に作った GAME2 (Disk B のないセットのときだけ)',
    'role-other': 'そのほかのファイル (そのままツールに渡します)',
    'other-unused': 'D88 のセットでも、IPL.BIN、IPL2.BIN、GAME1、GAME2 のどれでもないので、ツールは使いません。' +
        'そのどれかを別の名前にしたものなら、その名前に変えてから加え直してください。',
    'which-set': 'どの D88 ファイルがセットですか',
    'still-needed': 'まだありません',
    'given-as': (given) => `(元の名前: ${given})`,
    'handed-as': (name) => `(ツールが書き出すファイルと同じ名前なので、${name} という名前でツールに渡します)`,
    'remove': '取り除く',
    'remove-name': (name) => `${name} を取り除く`,
    'bytes': (count) => `${count.toLocaleString('ja')} バイト`,
    'fit-empty': (name) => `空のファイルです。このままでは新しいディスクは空のままになります。中身のある ${name} を加えてください。`,
    'fit-short': (name, size) => `${size.toLocaleString('ja')} バイトに足りません。セクタの残りにはブートローダではなく、` +
        'ツールがそこに残したデータ (Disk B があれば GAME2 の一部) が入り、ディスクが起動しないおそれがあります。',
    'fit-longer': (name, size) => `${size.toLocaleString('ja')} バイトより長いファイルです。` +
        `先頭の ${size.toLocaleString('ja')} バイトより後ろはディスクに書き込まれません。`,
    'holds-listing': '中身を調べています…',
    'holds-failed': (why) => `中身を調べられませんでした: ${why}`,
    'holds-not-d88': 'D88 のディスクイメージではありません。これをセットにしても Disk B は見つかりません。',
    'holds-count': (count) => `ディスクイメージが ${count.toLocaleString('ja')} 枚入っています。`,
    'holds-disk-b': (numbers) => `Disk B は ${numbers}枚めで、おまけゲームを切り出せます。`,
    'holds-disk-b-damaged': (numbers, count, cuts) => `Disk B は ${numbers}枚めですが、` +
        `セクタが欠けているので ${cuts} を切り出せません。`,
    'holds-no-disk-b': 'Disk B は入っていません。このセットでディスクを作るには、以前に作った GAME1 と GAME2 が要ります。',
    'images-in': (name) => `${name} のディスクイメージ`,
    'image-no-name': '(名前なし)',
    'image-media-unknown': (type) => `不明なメディア (種類 ${type})`,
    'image-cuts-succeed': 'ここからおまけゲームを切り出せます',
    'images-many': (count) => `${count.toLocaleString('ja')} 枚のディスクイメージ`,
    'image-cuts-fail': (cuts) => `${cuts} を切り出せません`,
    'problem-cut-short': (image, bytes) => 'ファイルが途中で切れています。ダウンロードが途中で止まったのかもしれません。' +
        `${image}枚めには、あと ${bytes.toLocaleString('ja')} バイト足りません。` +
        'これより後ろのディスクイメージは読み込まれません。',
    'problem-bytes-left-over': (bytes) => `最後のディスクイメージの後ろに、どのイメージにもならない ${bytes.toLocaleString('ja')} バイトが` +
        '残っています。この部分は使われません。',
    'problem-tracks-outside': (image, tracks) => `${image}枚めには、イメージの外を指すトラックが ` +
        `${tracks.toLocaleString('ja')} 個あります。これらのトラックは読み込めません。`,
    'problem-disk-size-too-small': (image) => `${image}枚めのディスクサイズがヘッダより小さいので、` +
        '次のディスクイメージはその中から読み込まれます。',
    'problem-more-than-64-images': 'ディスクイメージが 64 枚より多く入っています。読み込まれるのは最初の 64 枚だけです。',
    'problem-read-error': (error) => `ファイルを最後まで読み込めませんでした: ${error}。`,
    'problem-chains-no-disk-holds': 'セクタのレコードが、どのディスクにもありえない長さの' +
        '連なりになっているため、そこから先は読み込みませんでした。',
    'problem-other': (kind) => `D88 ファイルとしてほかにも問題があります (${kind})。`,
    'chosen-for-you': (name) => `Disk B が入っている ${name} をセットにしました。`,
    'the-set': 'D88 セット',
    'choose-set': 'どの D88 ファイルがセットか選んでください。',
    'still-needed-list': (names) => `まだ足りないもの: ${names}。`,
    'everything-here': 'ファイルはそろっています。',
    'can-make-anyway': 'このままディスクを作って、何が足りないか確かめることもできます。',
    'loader-warned': (names) => `ただし、${names} の大きさが正しくありません (上の一覧を見てください)。`,
    'make-heading': '2. ディスクを作る',
    'make': 'ディスクを作る',
    'clear': 'ファイルをすべて取り除く',
    'running': 'ディスクを作っています…',
    'stop': '中止',
    'added': (names) => `${names} を加えました`,
    'added-as': (given, name) => `${given} (${name} として)`,
    'in-place-of': (names) => ` (前の ${names} と置き換えました)`,
    'sentence-end': '。',
    'removed': (name) => `${name} を取り除きました。`,
    'removed-all': 'ファイルをすべて取り除きました。',
    'result-gone': '前回の結果は別のファイルで作ったものなので、消しました。',
    'not-added-running': 'ディスクを作っている間は加えられません。終わってから加えるか、中止してください。',
    'cannot-run': (error) => `このブラウザではツールを動かせません: ${error}`,
    'also-made': 'ほかに作ったファイル',
    'details': '詳細: ツールの出力',
    'originals': 'ツールの元の日本語の行も表示する',
    'log-order': ['ツールが出力した順に並べています。', {tag: 'error'}, ' の付いた行はエラー出力に出たもの、',
                  {tag: 'note'}, ' の付いた行は次にすることについてのツールからの助言です。'],
    'tag-error': 'エラー',
    'tag-note': '補足',
    'nothing': '(出力なし)',
    'exit-status': (status) => `ツールの終了ステータス: ${status}`,
    'no-status': '終了ステータスはありません。',
    'stopped-status': '途中で中止したので、ツールが書いたものはここには出していません。',
    'command': (command, names) => ['ツールには ', names, ' を渡して、', {code: command}, ' として実行しました。'],
    'command-renamed': (given, name) => `お使いの ${given} は ${name} という名前で渡しました。`,
    'footer': 'qdf4game バージョン',
    'drop-hint': 'ここにドロップするとファイルを加えます',
    'download': (name) => `${name} をダウンロード`,
    'blank-label': '空のディスクです。起動しません',
    'cuts-help': 'GAME1 と GAME2 は Disk B から切り出したおまけゲームの二つのプログラムで、.BIN のほうは同じものに ' +
        'BSAVE ヘッダを付けたものです。ディスクにはどれも要りませんが、GAME1 と GAME2 を取っておけば、' +
        'Disk B のないセットからもディスクを作れます。',
    'blank-help': '中身を確かめるためだけのものです。起動ディスクには使わないでください。',
    'list': (names) => (names.length === 2 ? names.join(' と ') : names.join('、')),
    'is': () => '',
    'stopped': '中止しました。ディスクは作っていません。',
    'stopped-next': 'ファイルはそのまま残っています。準備ができたら、もう一度ディスクを作ってください。',
    'not-started': 'ツールを起動できませんでした。',
    'crashed': 'ツールが異常終了しました。',
    'browser-said': (why) => `ブラウザのメッセージ: ${why}。ページを読み込み直して、もう一度ディスクを作ってください。`,
    'ready': 'ディスクができました。',
    'ready-next': (disk) => `${disk} をダウンロードしてエミュレータの 1 台目のドライブに入れ、リセットしてください。` +
        'ブートローダがこのディスクの配置に合ったものなら、おまけゲームが起動します。',
    'made-short': (names) => `${names} が短いまま、ディスクを作りました。`,
    'made-short-next': (names) => 'セクタの残りにはブートローダではなく、ツールがそこに残したデータが入っているので、ディスクが起動しないおそれがあります。' +
        `ブートローダの ${names} を正しい大きさのものにして、もう一度ディスクを作ってください。`,
    'blank-because': (missing, missingCount, empty) => (missing && empty ? `${missing} がなく、${empty} が空なので` :
        missing ? `${missing} がないので` : `${empty} が空なので`) + '、ディスクは空のままです。',
    'add-next': (names) => `${names} を加えて、もう一度ディスクを作ってください。`,
    'blank-over-other': (name) => `ページに渡した以前の ${name} は空ではありませんでしたが、ここでは空のディスクに置き換わりました` +
        '（お手元のファイルはそのままです）。',
    'replace-next': (names) => `空の ${names} の代わりに中身のあるものを加えて、もう一度ディスクを作ってください。`,
    'add-replace-next': (missing, empty) => `${missing} を加え、空の ${empty} を中身のあるものに置き換えて、` +
        'もう一度ディスクを作ってください。',
    'about-loader': 'ブートローダについて',
    'not-a-set': (set) => `${set} は D88 ファイルではないので、ゲームのディスクは入っておらず、ディスクは空のままです。`,
    'not-a-set-earlier': (set) => `${set} は D88 ファイルではありません。ディスクには以前に作った GAME1 と GAME2 が入っています。`,
    'not-a-set-next': 'ゲームのディスクが入った D88 ファイル (セット) を加えて、もう一度ディスクを作ってください。',
    'no-disk-b': (set) => `${set} に Disk B が見つからなかったので、ディスクは空のままです。`,
    'no-disk-b-and': (set, others) => `${set} に Disk B が見つからず、${others} もないので、ディスクは空のままです。`,
    'no-disk-b-next': 'Disk B の入ったセットを加えて、もう一度ディスクを作ってください。' +
        '以前に作った GAME1 と GAME2 を加える方法もあります。',
    'no-disk-b-and-next': (others) => `Disk B の入ったセットと ${others} を加えて、もう一度ディスクを作ってください。` +
        'Disk B の代わりに、以前に作った GAME1 と GAME2 を加えることもできます。',
    'not-cut': (names) => `Disk B から ${names} を読み込めなかったので、ディスクは空のままです。`,
    'not-cut-next': 'セットが壊れているおそれがあります。別のコピーのセットか、以前に作った GAME1 と GAME2 を加えて、' +
        'もう一度ディスクを作ってください。',
    'blank-unknown': 'ブートローダかプログラムを読み込めなかったので、ディスクは空のままです。',
    'see-details': 'どれなのかは下の「詳細」にあるツールの出力に出ています。直してから、もう一度ディスクを作ってください。',
    'set-unusable': (set) => `${set} をセットとして使えなかったので、ディスクは作っていません。`,
    'set-unusable-next': '理由は下の「詳細」にあるツールの出力に出ています。別のコピーのセットを加えて、もう一度ディスクを作ってください。',
    'not-written': '新しいディスクを書き込めなかったので、ディスクは作っていません。',
    'not-written-next': 'もう一度ディスクを作ってください。また失敗するときは、下の「詳細」にあるツールの出力に理由が出ています。',
    'other-status': (status) => `ツールは終了ステータス ${status} で終わりました。`,
    'other-status-next': '理由は下の「詳細」にあるツールの出力に出ています。',
    'no-outcome': (status) => `ツールは終了ステータス ${status} で終わりましたが、何をしたのかを伝えてきませんでした。`,
    'loader-heading': 'ブートローダ: IPL.BIN と IPL2.BIN',
    'loader-what': ['新しいディスクは、二つのファイルからなるブートローダでおまけゲームを起動します。', {code: 'IPL.BIN'},
                    ' はコンピュータが起動時に読むディスクの最初のセクタに、', {code: 'IPL2.BIN'},
                    ' はその次の二つのセクタに入ります。この二つが、ゲームのプログラムをディスクからメモリに読み込んで起動します。'],
    'loader-not-included': 'このページにはブートローダは含まれていませんし、含めることもできません。' +
        'ゲームの動くコンピュータのためのプログラムなので、下の表の配置に合わせてご自分で書くか手直ししたものを用意してください。',
    'loader-sizes': (ipl, ipl2) => ['大きさ: ', {code: 'IPL.BIN'}, ` はちょうど ${ipl.toLocaleString('ja')} バイト、`,
                                    {code: 'IPL2.BIN'}, ` はちょうど ${ipl2.toLocaleString('ja')} バイトです。`],
    'loader-short': 'これより短いファイルはセクタの先頭だけを埋め、残りにはツールがそこに持っていたデータ (Disk B があれば、同じ位置の GAME2 のバイト) が残ります。' +
        'このページでは実行の前に警告し、結果でもそう伝えます。',
    'loader-long': 'これより長いファイルは、その大きさまでの先頭の部分だけがディスクに書き込まれます。',
    'loader-empty': '空のファイルやファイルがないときは、新しいディスクは空のままで、何も書き込まれません。',
    'layout-intro': '新しいディスクは 2D のディスク 1 枚です。シリンダは 40 (C 0〜39)、ヘッドは 2 (H 0〜1) で、' +
        'トラックは 80 あります。トラック番号は C × 2 + H です。1 トラックは 256 バイトのセクタ 16 個 (R 1〜16) です。' +
        '表にない部分はすべて 0 です。',
    'layout-caption': '新しいディスク上の各部分の位置',
    // The headings break between their words only (a zero-width space marks where).
    'col-part': '部分',
    'col-track': 'トラック',
    'col-bytes': 'バイト',
    'col-load': 'ロード先',
    'start-at': '実行\u200bアドレス',
    'layout-notes': 'アドレスは 16 進数です。トラック内では R の順にバイトが並んでいます。プログラムのトラックは、' +
        'ロードアドレスからメモリ上に順に続きます。GAME1 は B000〜D9FF、GAME2 は A000〜C7FF を占めます。' +
        'どちらのプログラムも実行アドレスから起動します。',
  },
};

let language = 'en';

export function text(key, ...values) {
  const found = kTexts[language][key];
  return typeof found === 'function' ? found(...values) : found;
}

export const listOfNames = (names) => text('list', names);

export const currentLanguage = () => language;

// A text's pieces as nodes: strings, code, a tag as in the log, a link.
export function pieces(value) {
  if (!Array.isArray(value)) return [value];
  return value.map((piece) => {
    if (typeof piece === 'string') return piece;
    if (piece.code !== undefined) return makeElement('code', '', piece.code);
    if (piece.tag !== undefined) return makeElement('span', 'tag', text(`tag-${piece.tag}`));
    const link = makeElement('a', '', piece.link);
    link.href = piece.href;
    if (piece.href === '#loader-help') link.addEventListener('click', () => { byId('loader-help').open = true; });
    return link;
  });
}

export function chooseLanguage() {
  let stored = null;
  try {
    stored = localStorage.getItem(kLanguageKey);
  } catch {
    // A page opened where storage is refused starts from the browser's language every time.
  }
  if (stored in kTexts) return stored;
  const wanted = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  return wanted.toLowerCase().startsWith('ja') ? 'ja' : 'en';
}

// Takes the language (kept for the next visit if asked to) and says again in
// it every fixed text of the template; the texts made of values are said
// again by the parts that know their values.
export function useLanguage(chosen, keep) {
  language = chosen;
  if (keep) {
    try {
      localStorage.setItem(kLanguageKey, chosen);
    } catch {
      // Kept for this visit only.
    }
  }
  document.documentElement.lang = chosen;
  document.title = text('title');
  for (const element of document.querySelectorAll('[data-text]')) {
    if (typeof kTexts[chosen][element.dataset.text] !== 'function') {
      element.replaceChildren(...pieces(text(element.dataset.text)));
    }
  }
  for (const element of document.querySelectorAll('[data-aria-label]')) {
    element.setAttribute('aria-label', text(element.dataset.ariaLabel));
  }
  for (const button of document.querySelectorAll('button.language')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === chosen));
  }
}
