// The page's front end. It gathers the files a person gives, in any order and
// any number of steps, hands them to the tool's own main in a Web Worker, and
// shows what the tool printed and wrote, led by one plain sentence in the
// reader's language. What a set is, what to read and what to write is decided
// by the tool alone, and so is what size a loader file must have (the page
// asks the tool in its worker), and so is what a D88 file holds (the page
// shows the tool's own --list --json of it): this script moves files, reads the exit
// status and the files the tool wrote or looked for in vain, and shows the
// tool's messages.
'use strict';

// The names the tool reads from its folder. A file given under another letter
// case goes into the folder under this name, as a person means it.
const kLoaderAndPrograms = ['IPL.BIN', 'IPL2.BIN', 'GAME1', 'GAME2'];
const kLoaderFiles = ['IPL.BIN', 'IPL2.BIN'];
// What the user came for.
const kNewDisk = 'QDF4GAME.D88';
// Every file the tool writes; a set under one of these names goes into the
// folder under another (the first of these not taken), or the run would
// write over it.
const kOutputNames = ['GAME1', 'GAME1.BIN', 'GAME2', 'GAME2.BIN', kNewDisk];
const kSetFolderNames = ['GAMESET.D88', 'GAMESET2.D88', 'GAMESET3.D88', 'GAMESET4.D88'];
const kRoles = [
  {role: 'set', needed: true},
  {role: 'IPL.BIN', needed: true},
  {role: 'IPL2.BIN', needed: true},
  {role: 'GAME1'},
  {role: 'GAME2'},
  {role: 'other'},
];
const kLanguageKey = 'qdf4game.language';
// A file with more images than this shows them folded.
const kImagesShownOpen = 8;
// ---- The page's words, in English and Japanese ---------------------------

// Every text the page shows, by key, in each language: a string, a list of
// pieces (strings, {code}, {tag}, {link, href}), or a function of the values
// it names. The tool's own lines come from the tool, in both languages.
const kTexts = {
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
    'role-other': 'Other files (put into the folder as they are)',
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
    'image-cuts-succeed': 'the bonus game can be cut',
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
    'log-order': ['In the order the tool wrote them; ', {tag: 'error'}, ' marks what went to its error stream.'],
    'tag-error': 'error',
    'tag-note': 'note',
    'nothing': '(nothing)',
    'exit-status': (status) => `The tool's exit status: ${status}.`,
    'no-status': 'No exit status.',
    'stopped-status': 'Stopped before the end: the tool wrote nothing that is shown here.',
    'command': (command, names) => ['The tool ran as ', {code: command}, ` in a folder holding ${names}.`],
    'command-renamed': (given, name) => ` Your ${given} was in it as ${name}.`,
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
    'replace-next': (names) => `Add your real ${names} in place of the empty ${names.includes(' and ') ? 'ones' : 'one'} and make the disk again.`,
    'add-replace-next': (missing, empty) => `Add ${missing}, put your real ${empty} in place of the empty one, ` +
        'and make the disk again.',
    'about-loader': 'What the boot loader is',
    'no-disk-b': (set) => `No Disk B was found in ${set}, so the disk is blank.`,
    'no-disk-b-and': (set, others, count) => `No Disk B was found in ${set}, and ${others} ${count > 1 ? 'are' : 'is'} ` +
        'missing, so the disk is blank.',
    'no-disk-b-next': 'Give the set that holds Disk B and make the disk again. ' +
        'The other way is to add the GAME1 and GAME2 of an earlier run.',
    'no-disk-b-and-next': (others) => `Give the set that holds Disk B and add ${others}, then make the disk again. ` +
        'In place of Disk B you can also add the GAME1 and GAME2 of an earlier run.',
    'not-cut': (names) => `${names} could not be read from Disk B, so the disk is blank.`,
    'not-cut-next': 'The set may be damaged: give another copy of it, or the GAME1 and GAME2 of an earlier run, ' +
        'and make the disk again.',
    'blank-unknown': 'The disk is blank: a part of the boot loader or a program could not be loaded.',
    'see-details': 'The tool\'s lines under "Details" below say which; put it right and make the disk again.',
    'set-unusable': (set) => `${set} could not be used as the set, so no disk was made.`,
    'set-unusable-next': 'The tool\'s lines under "Details" below say why. Give another copy of the set and make the disk again.',
    'not-written': 'The new disk could not be written, so no disk was made.',
    'not-written-next': 'Make the disk again; if it fails again, the tool\'s lines under "Details" below say why.',
    'other-status': (status) => `The tool ended with status ${status}.`,
    'other-status-next': 'The tool\'s lines under "Details" below say why.',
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
    'col-track': 'Track index',
    'col-bytes': 'Bytes',
    'col-load': 'Load address',
    'col-start': 'Start address',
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
    'role-other': 'そのほかのファイル (そのままフォルダに置きます)',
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
    'holds-disk-b': (numbers) => `Disk B は ${numbers} 枚目で、おまけゲームを切り出せます。`,
    'holds-disk-b-damaged': (numbers, count, cuts) => `Disk B は ${numbers} 枚目ですが、` +
        `セクタが欠けているので ${cuts} を切り出せません。`,
    'holds-no-disk-b': 'Disk B は入っていません。このセットでディスクを作るには、以前に作った GAME1 と GAME2 が要ります。',
    'images-in': (name) => `${name} のディスクイメージ`,
    'image-no-name': '(名前なし)',
    'image-media-unknown': (type) => `不明なメディア (種類 ${type})`,
    'image-cuts-succeed': 'おまけゲームを切り出せます',
    'images-many': (count) => `${count.toLocaleString('ja')} 枚のディスクイメージ`,
    'image-cuts-fail': (cuts) => `${cuts} を切り出せません`,
    'problem-cut-short': (image, bytes) => 'ファイルが途中で切れています。ダウンロードが途中で止まったのかもしれません。' +
        `${image} 枚目には、あと ${bytes.toLocaleString('ja')} バイト足りません。` +
        'これより後ろのディスクイメージは読み込まれません。',
    'problem-bytes-left-over': (bytes) => `最後のディスクイメージの後ろに、どのイメージにもならない ${bytes.toLocaleString('ja')} バイトが` +
        '残っています。この部分は使われません。',
    'problem-tracks-outside': (image, tracks) => `${image} 枚目には、イメージの外を指すトラックが ` +
        `${tracks.toLocaleString('ja')} 個あります。これらのトラックは読み込めません。`,
    'problem-disk-size-too-small': (image) => `${image} 枚目のディスクサイズがヘッダより小さいので、` +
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
    'log-order': ['ツールが出力した順に並べています。', {tag: 'error'}, ' の付いた行はエラー出力に出たものです。'],
    'tag-error': 'エラー',
    'tag-note': '補足',
    'nothing': '(出力なし)',
    'exit-status': (status) => `ツールの終了ステータス: ${status}`,
    'no-status': '終了ステータスはありません。',
    'stopped-status': '途中で中止したので、ツールが書いたものはここには出していません。',
    'command': (command, names) => ['ツールは、', names, ' を置いたフォルダで ', {code: command}, ' として実行しました。'],
    'command-renamed': (given, name) => `お使いの ${given} は ${name} という名前で置きました。`,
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
    'replace-next': (names) => `空の ${names} の代わりに中身のあるものを加えて、もう一度ディスクを作ってください。`,
    'add-replace-next': (missing, empty) => `${missing} を加え、空の ${empty} を中身のあるものに置き換えて、` +
        'もう一度ディスクを作ってください。',
    'about-loader': 'ブートローダについて',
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
    'col-track': 'トラック\u200b番号',
    'col-bytes': 'バイト数',
    'col-load': 'ロード\u200bアドレス',
    'col-start': '実行\u200bアドレス',
    'layout-notes': 'アドレスは 16 進数です。トラック内では R の順にバイトが並んでいます。プログラムのトラックは、' +
        'ロードアドレスからメモリ上に順に続きます。GAME1 は B000〜D9FF、GAME2 は A000〜C7FF を占めます。' +
        'どちらのプログラムも実行アドレスから起動します。',
  },
};

const root = document.documentElement;
const byId = (id) => document.getElementById(id);
let language = 'en';
let compiledTool = null;  // compiled once, instantiated anew for every run
let workerScript = null;  // the text every worker is made from
let worker = null;
let workerFailure = null;  // why the worker could not start, if it could not
let finishRun = null;     // resolves the run in progress with its result
let answers = new Map();  // the page's questions to the worker, waiting for their answers
let questionCount = 0;
let lister = null;        // the worker that lists what D88 files hold, made when first needed
let listings = new Map(); // the lists asked for, waiting for their answers
let listCount = 0;
let fileCount = 0;        // gives each file given its own number, for the list and for focus
let loaderSizes = {};     // the size each loader file must have, as the tool says
// {name: the name in the tool's folder, given, role, bytes, id, fit: for a loader file, how its size fits,
//  holds: for a D88 file, the tool's facts of it (undefined while they are asked for)}
let gathered = [];
let chosenSet = null;     // the name of the set among several D88 files
let notice = null;        // says, in the language of the moment, the last thing done to the files
let shown = null;         // {result, files, setName}: the run on screen
let downloadUrls = [];
let runCount = 0;

// The wasm and the worker's script stand in the page deflated, as base64,
// so that the one file stays small.
function inflated(id) {
  const binary = atob(byId(id).textContent.trim());
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return new Response(new Response(bytes).body.pipeThrough(new DecompressionStream('deflate')));
}

function makeElement(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

// ---- Words -----------------------------------------------------------------

function text(key, ...values) {
  const found = kTexts[language][key];
  return typeof found === 'function' ? found(...values) : found;
}

const listOfNames = (names) => text('list', names);

// A text's pieces as nodes: strings, code, a tag as in the log, a link.
function pieces(value) {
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

function chooseLanguage() {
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

function setLanguage(chosen, keep) {
  language = chosen;
  if (keep) {
    try {
      localStorage.setItem(kLanguageKey, chosen);
    } catch {
      // Kept for this visit only.
    }
  }
  root.lang = chosen;
  document.title = text('title');
  // A text made of values is filled in where its values are known.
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
  showLoaderSizes();
  showNotice();
  showGathered();
  if (shown !== null) showResult();
}

function showLoaderSizes() {
  const sizes = byId('loader-help').querySelector('[data-text="loader-sizes"]');
  if (loaderSizes['IPL.BIN'] === undefined) return;
  sizes.replaceChildren(...pieces(text('loader-sizes', loaderSizes['IPL.BIN'], loaderSizes['IPL2.BIN'])));
}

// The notice says what was last done to the files; it is kept as a function
// of the language, so that a switch says it again in the other.
function setNotice(say) {
  notice = say;
  showNotice();
}

function showNotice() {
  byId('notice').textContent = notice === null ? '' : notice();
}

// "Added A, B (as C), in place of the earlier D.", from what addFiles did.
function addedText(given, replaced, resultGone) {
  const names = given.map((file) => (file.given === file.name ? file.name : text('added-as', file.given, file.name)));
  return text('added', listOfNames(names)) + (replaced.length ? text('in-place-of', listOfNames(replaced)) : '') +
      text('sentence-end') + (resultGone ? text('result-gone') : '');
}

function setState(state) {
  root.dataset.state = state;
  showGathered();
}

// ---- The files given so far --------------------------------------------

function roleOf(name) {
  const upper = name.toUpperCase();
  if (kLoaderAndPrograms.includes(upper)) return {role: upper, name: upper};
  if (upper.endsWith('.D88')) return {role: 'set', name};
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

function theSet() {
  const candidates = sets();
  if (candidates.length === 1) return candidates[0].name;
  return candidates.some((file) => file.name === chosenSet) ? chosenSet : preselectedSet();
}

// The tool's judgement of each loader file's size, asked of the worker.
function ask(message) {
  const question = ++questionCount;
  return new Promise((resolve) => {
    answers.set(question, resolve);
    worker.postMessage({...message, module: compiledTool, question});
  });
}

async function judgeLoaderFiles(files) {
  const lengths = {};
  for (const file of files) if (kLoaderFiles.includes(file.role)) lengths[file.name] = file.bytes.length;
  if (Object.keys(lengths).length === 0 || workerFailure !== null) return;
  const answer = await ask({lengths});
  if (answer.failure !== undefined) return;
  for (const file of files) if (file.name in answer.fits) file.fit = answer.fits[file.name];
}

// A result shown belongs to the files it was made from: once they change, it goes.
function dropResult() {
  const hadResult = shown !== null;
  shown = null;
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  byId('result').hidden = true;
  for (const id of ['result-heading', 'result-next', 'result-warnings', 'primary', 'downloads', 'log']) {
    byId(id).replaceChildren();
  }
  return hadResult;
}

// A file of a name already given replaces it; the rest are added.
async function addFiles(fileList) {
  if (fileList.length === 0) return;
  if (root.dataset.state === 'running') {
    setNotice(() => text('not-added-running'));
    return;
  }
  if (root.dataset.state !== 'ready') return;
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
  const resultGone = dropResult();
  setNotice(() => addedText(given, replaced, resultGone));
  showGathered();
  listSets(given.filter((file) => file.role === 'set' && gathered.includes(file)));
}

// What each D88 file just given holds, asked once, as the file comes. An
// answer for a file that was replaced or removed meanwhile is dropped.
async function listSets(files) {
  if (files.length === 0) return;
  const answer = await listInWorker(files.map((file) => ({bytes: file.bytes})));
  const current = files.filter((file) => gathered.includes(file));
  if (current.length === 0) return;
  for (const file of current) {
    const facts = answer.failure === undefined ? answer.files[files.indexOf(file)] : undefined;
    file.holds = facts === undefined || facts.opened === false ?
        {failure: answer.failure ?? facts?.error ?? 'no answer'} : facts;
  }
  showGathered();
}

function removeFile(removed) {
  gathered = gathered.filter((file) => file !== removed);
  const name = removed.role === 'set' ? removed.given : removed.name;
  const gone = dropResult();
  setNotice(() => text('removed', name) + (gone ? text('result-gone') : ''));
  showGathered();
  byId('files').focus();
}

function fitWarning(file) {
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
      if (dropResult()) setNotice(() => text('result-gone').trim());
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
  remove.disabled = root.dataset.state !== 'ready';
  remove.dataset.focus = `remove-${file.id}`;
  remove.addEventListener('click', () => removeFile(file));
  item.append(remove);
  const warning = fitWarning(file);
  if (warning !== null) {
    const line = makeElement('span', `fit ${file.fit}`, warning);
    line.dataset.fit = file.fit;
    item.append(line);
  }
  return item;
}

// What the tool listed of a D88 file: a short summary (which a choice of the
// set names as its description), what is wrong with it, and its images.
function holdsView(file) {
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
    item.append(' ', makeElement('strong', 'disk-b', 'Disk B'), ' ', cuts);
  }
  return item;
}

function showGathered() {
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

const badlySized = (files) => files.filter((file) => file.fit === 'empty' || file.fit === 'short');

function showNeeded() {
  const ready = root.dataset.state === 'ready';
  const missing = kRoles.filter(({role, needed}) => needed && !gathered.some((file) => file.role === role))
                        .map(({role}) => (role === 'set' ? text('the-set') : role));
  const set = theSet();
  // A set in which the tool found no Disk B takes its programs from an
  // earlier run's GAME1 and GAME2, which are then needed too.
  const setFile = gathered.find((file) => file.role === 'set' && file.name === set);
  const images = setFile?.holds?.images;
  if (images !== undefined && !images.some((image) => image.diskB)) {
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
  const warned = badlySized(gathered).map((file) => file.name);
  if (warned.length > 0) said += text('loader-warned', listOfNames(warned), warned.length);
  if (set !== null && missing.length > 0) said += text('can-make-anyway');
  byId('needed').textContent = said;
  byId('make').disabled = !ready || set === null;
  byId('clear').disabled = !ready || gathered.length === 0;
  byId('files').disabled = !ready;
}

// ---- The run, in a worker ----------------------------------------------

function newToolWorker() {
  const url = URL.createObjectURL(new Blob([workerScript], {type: 'text/javascript'}));
  const made = new Worker(url);
  URL.revokeObjectURL(url);
  return made;
}

// The lists have a worker of their own, so that a list never waits for a
// run, and stopping a run never loses a list. One that fails answers what it
// was asked with its failure; the next list gets a new one.
function listInWorker(files) {
  if (workerFailure !== null) return Promise.resolve({failure: workerFailure});
  if (lister === null) {
    lister = newToolWorker();
    lister.onmessage = (event) => {
      listings.get(event.data.listed)?.(event.data);
      listings.delete(event.data.listed);
    };
    lister.onerror = (event) => {
      event.preventDefault();
      for (const answer of listings.values()) answer({failure: event.message || 'the worker failed'});
      listings = new Map();
      lister.terminate();
      lister = null;
    };
  }
  const list = ++listCount;
  root.dataset.lists = String(listCount);  // how many lists were asked, for the tests
  return new Promise((resolve) => {
    listings.set(list, resolve);
    lister.postMessage({module: compiledTool, list, files});
  });
}

function makeWorker() {
  worker = newToolWorker();
  worker.onmessage = (event) => {
    if (event.data.answer !== undefined) {
      answers.get(event.data.answer)?.(event.data);
      answers.delete(event.data.answer);
      return;
    }
    finishRun?.(event.data);
  };
  workerFailure = null;
  worker.onerror = (event) => {
    event.preventDefault();
    const why = event.message || 'the worker failed';
    // A question asked of a worker that failed gets no answer but this.
    for (const answer of answers.values()) answer({failure: why});
    answers = new Map();
    if (finishRun === null) {
      workerFailure = why;  // failed as it started: every run would
      return;
    }
    worker.terminate();
    makeWorker();
    finishRun({startFailure: why});
  };
}

// Ending the worker ends the run wherever it is; the next run gets a new one.
function stopRun() {
  if (finishRun === null) return;
  worker.terminate();
  makeWorker();
  finishRun({stopped: true});
}

function runInWorker(files, setName) {
  if (workerFailure !== null) return Promise.resolve({startFailure: workerFailure});
  return new Promise((resolve) => {
    finishRun = (result) => {
      finishRun = null;
      resolve(result);
    };
    worker.postMessage({module: compiledTool, files, setName});
  });
}

// The times of a run and of the page's start are left as performance
// entries, for bench/web to read.
async function makeDisk() {
  const setName = theSet();
  if (setName === null || root.dataset.state !== 'ready') return;
  if (sets().length > 1) chosenSet = setName;  // a list that comes later does not change the set of a run
  const given = gathered.map((file) => ({...file}));
  const files = given.map((file) => ({name: file.name, bytes: file.bytes}));
  const runStart = performance.now();
  // Posted first, so that the worker starts while the page shows that it runs.
  const running = runInWorker(files, setName);
  dropResult();
  setState('running');
  setNotice(null);
  byId('running').hidden = false;
  byId('stop').focus();
  const result = await running;
  byId('running').hidden = true;
  if (result.mainStart !== undefined) {
    performance.measure('qdf4game-main', {start: result.mainStart - performance.timeOrigin, duration: result.mainTime});
  }
  shown = {result, files: given, setName};
  showResult();
  performance.measure('qdf4game-run', {start: runStart});
  root.dataset.runs = String(++runCount);
  setState('ready');
  byId('result').scrollIntoView({block: 'start'});
  byId('result-heading').focus({preventScroll: true});
}

// ---- The tool's messages: shown here and nowhere else -------------------

// Each message as {stream, kind, text, original}: text in the reader's
// language, original the tool's Japanese line. When the tool hands its
// messages over itself (onMessage: one print call in both languages, and the
// reason and next-step lines that only a person gets), those are used, each
// line put together from its calls; otherwise the streams' Shift_JIS bytes
// are decoded, as a pipe would show them.
// The tool's lines for a file it cannot find and for a program it cannot cut,
// as their Japanese originals read.
const kNotFoundLine = /^(.+) ファイルが見つかりません\.$/;
const kNotCutLine = /^(.+) のセクタを読み込めません\.$/;

function messageLines(result) {
  const lines = [];
  if (result.messages && result.messages.length > 0) {
    const open = {};  // per stream, the line still waiting for its end
    for (const {stream, kind, english, japanese} of result.messages) {
      let line = open[stream];
      if (line === undefined || line.kind !== kind) {
        line = {stream, kind, english: '', japanese: ''};
        lines.push(line);
      }
      line.english += english;
      line.japanese += japanese;
      open[stream] = line.japanese.endsWith('\n') || line.english.endsWith('\n') ? undefined : line;
    }
    return lines.map((line) => {
      const english = line.english.replace(/\n$/, '');
      const japanese = line.japanese.replace(/\n$/, '');
      return {stream: line.stream, kind: line.kind, text: language === 'ja' ? japanese : english, original: japanese};
    });
  }
  const shiftJis = new TextDecoder('shift_jis');
  for (const chunk of result.output ?? []) {
    const texts = shiftJis.decode(new Uint8Array(chunk.bytes)).split('\n');
    if (texts[texts.length - 1] === '') texts.pop();
    for (const line of texts) lines.push({stream: chunk.stream, kind: 'line', text: line, original: line});
  }
  return lines;
}

function showMessages(lines) {
  const log = byId('log');
  log.replaceChildren();
  let translated = false;
  for (const {stream, kind, text: said, original} of lines) {
    const line = makeElement('span', 'line');
    line.dataset.stream = stream;
    line.dataset.kind = kind;
    if (kind === 'hint') line.append(makeElement('span', 'tag hint', text('tag-note')));
    else if (stream === 'stderr') line.append(makeElement('span', 'tag', text('tag-error')));
    const shownText = makeElement('span', 'text', said);
    if (said === original) shownText.lang = 'ja';
    line.append(shownText);
    if (original !== said) {
      translated = true;
      line.title = original;
      const beside = makeElement('span', 'original', original);
      beside.lang = 'ja';
      line.append(beside);
    }
    line.append('\n');
    log.append(line);
  }
  if (lines.length === 0) log.append(makeElement('span', 'none', text('nothing')));
  byId('originals-choice').hidden = !translated;
}

// ---- The result ----------------------------------------------------------

const loaderLink = () => ({link: text('about-loader'), href: '#loader-help'});

// The page's own sentences for the run: what happened, cause first, and the
// one thing to do next.
function outcome(result, files, setName) {
  const setShown = files.find((file) => file.name === setName)?.given ?? setName;
  if (result.stopped) return {heading: text('stopped'), next: text('stopped-next')};
  if (result.startFailure !== undefined) {
    return {heading: text('not-started'), next: text('browser-said', result.startFailure)};
  }
  if (result.failure !== null) return {heading: text('crashed'), next: text('browser-said', result.failure)};
  const madeDisk = result.written.some((file) => file.name === kNewDisk);
  const short = files.filter((file) => file.fit === 'short').map((file) => file.name);
  if (result.status === 0 && madeDisk && short.length > 0) {
    return {heading: text('made-short', listOfNames(short)),
            next: [text('made-short-next', listOfNames(short), short.length), ' ', loaderLink()]};
  }
  if (result.status === 0 && madeDisk) return {heading: text('ready'), ok: true, next: text('ready-next', kNewDisk)};
  if (result.status === 3) {
    const lines = messageLines(result).filter((line) => line.stream === 'stderr');
    const named = (pattern) => [...new Set(lines.map((line) => pattern.exec(line.original))
                                               .filter((found) => found && found[1] !== setName)
                                               .map((found) => found[1]))];
    // The files the tool said it could not find, by its own line for each.
    const missing = named(kNotFoundLine);
    const empty = [...new Set(result.readOpens.filter((name) => name !== setName &&
        files.some((file) => file.name === name && file.bytes.length === 0)))];
    const programs = missing.filter((name) => name === 'GAME1' || name === 'GAME2');
    // Whether this run found Disk B is read from what the tool did: it names
    // Disk B on standard output, or it wrote the programs.
    const foundDiskB = result.written.some((file) => file.name === 'GAME1' || file.name === 'GAME2') ||
        messageLines(result).some((line) => line.stream === 'stdout' && line.original.includes('Disk B'));
    if (programs.length && !foundDiskB) {
      const others = missing.filter((name) => !programs.includes(name));
      if (others.length === 0) return {heading: text('no-disk-b', setShown), next: text('no-disk-b-next')};
      return {heading: text('no-disk-b-and', setShown, listOfNames(others), others.length),
              next: [text('no-disk-b-and-next', listOfNames(others)), ' ', loaderLink()]};
    }
    if (missing.length || empty.length) {
      const heading = text('blank-because', missing.length ? listOfNames(missing) : '', missing.length,
                           empty.length ? listOfNames(empty) : '', empty.length);
      const step = missing.length && empty.length ? text('add-replace-next', listOfNames(missing), listOfNames(empty)) :
          missing.length ? text('add-next', listOfNames(missing)) : text('replace-next', listOfNames(empty));
      const aboutLoader = [...missing, ...empty].some((name) => kLoaderFiles.includes(name));
      return {heading, next: aboutLoader ? [step, ' ', loaderLink()] : step};
    }
    const notCut = named(kNotCutLine).filter((name) => name === 'GAME1' || name === 'GAME2');
    if (notCut.length) return {heading: text('not-cut', listOfNames(notCut)), next: text('not-cut-next')};
    return {heading: text('blank-unknown'), next: text('see-details')};
  }
  if (result.status === 1) return {heading: text('set-unusable', setShown), next: text('set-unusable-next')};
  if (result.status === 2) return {heading: text('not-written'), next: text('not-written-next')};
  return {heading: text('other-status', result.status), next: text('other-status-next')};
}

function downloadLink(file, className) {
  const url = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
  downloadUrls.push(url);
  const link = makeElement('a', className, file.name);
  link.href = url;
  link.download = file.name;
  return link;
}

function showDownloads(result, ok, madeShort) {
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  const written = [...(result.written ?? [])].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const primary = ok || madeShort ? written.find((file) => file.name === kNewDisk) : undefined;
  const place = byId('primary');
  place.replaceChildren();
  place.hidden = primary === undefined;
  if (primary) {
    const link = downloadLink(primary, 'button');
    link.id = 'primary-link';
    link.textContent = text('download', primary.name);
    place.append(link, ' ', makeElement('span', 'size', text('bytes', primary.bytes.length)));
  }
  const others = written.filter((file) => file !== primary);
  const list = byId('downloads');
  list.replaceChildren();
  for (const file of others) {
    const item = makeElement('li');
    item.append(downloadLink(file), ' ', makeElement('span', 'size', text('bytes', file.bytes.length)));
    if (file.name === kNewDisk) {
      item.className = 'blank';
      item.append(' ', makeElement('span', 'label', text('blank-label')));
    }
    list.append(item);
  }
  byId('secondary').hidden = others.length === 0;
  const cuts = others.filter((file) => file.name !== kNewDisk).length > 0;
  byId('secondary-help').textContent = text(cuts ? 'cuts-help' : 'blank-help');
}

function showResult() {
  const {result, files, setName} = shown;
  const {heading, next, ok} = outcome(result, files, setName);
  byId('result-heading').textContent = heading;
  byId('result-next').replaceChildren(...pieces(next));
  byId('outcome').className = ok ? 'ok' : 'failed';
  // The loader files' sizes, told again beside the result they led to.
  const warnings = byId('result-warnings');
  warnings.replaceChildren(...files.filter((file) => file.fit === 'short' || file.fit === 'longer').map((file) => {
    const item = makeElement('li', `fit ${file.fit}`, `${file.name}: ${fitWarning(file)}`);
    item.dataset.fit = file.fit;
    return item;
  }));
  warnings.hidden = warnings.childElementCount === 0;
  const madeShort = !ok && result.status === 0 && files.some((file) => file.fit === 'short');
  showDownloads(result, ok, madeShort);
  showMessages(result.stopped ? [] : messageLines(result));

  const status = byId('status');
  status.dataset.status = result.status ?? '';
  status.textContent = result.stopped ? text('stopped-status') :
      result.status === null || result.status === undefined ? text('no-status') : text('exit-status', result.status);
  const names = files.map((file) => file.name).sort();
  const command = pieces(text('command', `qdf4game ${setName}`, names.join(', ')));
  const set = files.find((file) => file.name === setName);
  if (set && set.given !== set.name) command.push(text('command-renamed', set.given, set.name));
  byId('command').replaceChildren(...command);
  byId('result').hidden = false;
}

// ---- Files in, and the start ---------------------------------------------

function listen() {
  const input = byId('files');
  input.addEventListener('change', () => {
    const files = Array.from(input.files);
    input.value = '';  // so that the same file can be given again
    addFiles(files);
  });
  byId('make').addEventListener('click', makeDisk);
  byId('stop').addEventListener('click', stopRun);
  byId('clear').addEventListener('click', () => {
    gathered = [];
    chosenSet = null;
    const gone = dropResult();
    setNotice(() => text('removed-all') + (gone ? text('result-gone') : ''));
    showGathered();
    byId('files').focus();
  });
  byId('originals').addEventListener('change', (event) => {
    byId('log').classList.toggle('with-originals', event.target.checked);
  });
  for (const button of document.querySelectorAll('button.language')) {
    button.addEventListener('click', () => setLanguage(button.dataset.language, true));
  }
  // The whole page is the drop area; a drop anywhere never opens the file
  // in place of the page.
  const carriesFiles = (event) => event.dataTransfer && event.dataTransfer.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = root.dataset.state === 'ready' ? 'copy' : 'none';
    root.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) root.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    root.classList.remove('dropping');
    addFiles(Array.from(event.dataTransfer.files));
  });
}

async function start() {
  listen();
  setLanguage(chooseLanguage(), false);
  try {
    [compiledTool, workerScript] = await Promise.all([
      inflated('qdf4game-wasm').arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
      inflated('qdf4game-worker').text()]);
    makeWorker();
  } catch (error) {
    root.dataset.state = 'broken';
    setNotice(() => text('cannot-run', error));
    return;
  }
  // The sizes the loader files must have, for the section that explains them.
  const answer = workerFailure === null ? await ask({lengths: {}}) : {};
  if (answer.sizes !== undefined) loaderSizes = answer.sizes;
  showLoaderSizes();
  setState('ready');
  performance.mark('qdf4game-ready');
}

start();
