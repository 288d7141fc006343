// The web build in a phone-emulated Chromium (390x844 CSS pixels, device scale 3, touch): the
// start menu against the native build's picture, first start, a run played by touch (taps and
// a long press), gold spent in the menus, a setting and the save kept across a reload, an
// offline reload served by the service worker, two-finger touches ignored, a browser without
// storage; a published content update taken from the page's own origin at start (a changed text
// and a resource installed, the save kept across reloads) and a hostile one refused with the save
// untouched. Prints the download size, start time and frame time.
// node browser-test.mjs WEB_DIR [NATIVE_START_MENU_PNG [UPDATE_DIR]]
import http from 'node:http';
import fs from 'node:fs';
import zlib from 'node:zlib';
import os from 'node:os';
import crypto from 'node:crypto';
import path from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const webDir = path.resolve(process.argv[2] || 'build/web');
// The native build's picture of the same screen, to compare with (see run.sh).
const nativePicture = process.argv[3] ? path.resolve(process.argv[3]) : null;
// A folder tencards-publish wrote whose English text 2100 ends in " (updated)" and whose
// resources hold ResIcon/hello.txt (see run.sh).
const publishedUpdate = process.argv[4] ? path.resolve(process.argv[4]) : null;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server on the loopback address that can be taken offline. The page's update folder
// "update/" is served from `updateDir`, none while it is null.
let online = true;
let updateDir = null;
const server = http.createServer((req, res) => {
  if (!online) {
    req.socket.destroy();
    return;
  }
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const inUpdate = name.startsWith('/update/');
  const root = inUpdate ? updateDir : webDir;
  const file = root && path.join(root, inUpdate ? name.slice('/update'.length)
                                       : name.endsWith('/') ? name + 'index.html' : name);
  if (!file || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
  };
  // Compressed on the way, as static hosts serve it (nginx gzip, any CDN).
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    const body = compressed(file);
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
    res.end(body);
    return;
  }
  res.writeHead(200, { ...headers, 'Content-Length': fs.statSync(file).size });
  fs.createReadStream(file).pipe(res);
});
const gzipped = new Map();
function compressed(file) {
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  return gzipped.get(file);
}
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
const failures = [];
const figures = {};
let page;

function log(text) {
  console.log(`[browser] ${text}`);
}

async function ask(line) {
  return page.evaluate((l) => (typeof Module !== 'undefined' && Module.ccall && Module.calledRun)
    ? Module.ccall('tc_page_query', 'string', ['string'], [l]) : 'error: not started', line);
}

// Polls until `test` holds, at most `seconds`.
async function waitFor(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function screens() {
  return ask('gm screens');
}

async function waitScreen(name, seconds = 20) {
  await waitFor(`screen ${name}`, async () => (await screens()).includes(name), seconds);
}

// The CSS-pixel point of an active node, from the game's screen pixels.
async function cssPoint(node) {
  const answer = await ask(`where ${node}`);
  if (answer === 'none' || answer.startsWith('error')) return null;
  const [x, y] = answer.split(' ').map(Number);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return { x: x / ratio, y: y / ratio };
}

async function touch(node) {
  const at = await cssPoint(node);
  assert.ok(at, `${node} is not on screen`);
  await page.touchscreen.tap(at.x, at.y);
}

async function state() {
  return JSON.parse(await ask('gm state'));
}

async function step(name, body) {
  const started = Date.now();
  try {
    await body();
    log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failures.push(name);
    log(`FAIL ${name}: ${e.message}`);
    const shot = path.join(webDir, '..', `web-test-${name.replace(/\W+/g, '-')}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
  }
}

async function openPhonePage() {
  page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  page.on('pageerror', (e) => log(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') log(`console: ${m.text()}`); });
}

// The share of pixels that differ by more than `tolerance` in some channel, and the largest
// difference, between two PNG files of one size; decoded by the browser itself.
async function comparePictures(fileA, fileB, tolerance) {
  const scratch = await browser.newPage();
  try {
    const load = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
    return await scratch.evaluate(async (a, b, tol) => {
      async function pixels(src) {
        const img = new Image();
        img.src = src;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
      }
      const [pa, pb] = [await pixels(a), await pixels(b)];
      if (pa.w !== pb.w || pa.h !== pb.h) return { sizes: `${pa.w}x${pa.h} and ${pb.w}x${pb.h}` };
      let off = 0;
      let largest = 0;
      for (let i = 0; i < pa.data.length; i += 4) {
        let d = 0;
        for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(pa.data[i + k] - pb.data[i + k]));
        largest = Math.max(largest, d);
        if (d > tol) off++;
      }
      return { share: off / (pa.w * pa.h), largest };
    }, load(fileA), load(fileB), tolerance);
  } finally {
    await scratch.close();
  }
}

try {
  if (nativePicture) {
    await step('the start menu looks as in the native build', async () => {
      // A fresh profile at the native picture's size: 720 x 1280 at scale 1.
      const context = await browser.createBrowserContext();
      page = await context.newPage();
      await page.setViewport({ width: 720, height: 1280, deviceScaleFactor: 1 });
      await page.goto(url, { waitUntil: 'load' });
      await waitScreen('LoginUI', 30);
      await new Promise((r) => setTimeout(r, 2500));
      const shot = path.join(webDir, '..', 'web-start-menu.png');
      await page.screenshot({ path: shot });
      const result = await comparePictures(shot, nativePicture, 24);
      await context.close();
      assert.ok(!result.sizes, `pictures of different sizes: ${result.sizes}`);
      figures.pictureDifference = result;
      // The page draws with WebGL, the native picture in software: glyph edges differ a little.
      assert.ok(result.share < 0.03, `${(result.share * 100).toFixed(2)}% of the pixels differ`);
    });
  }
  await openPhonePage();
  let transferred = 0;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });

  await step('first start reaches the start menu', async () => {
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await waitScreen('LoginUI', 30);
    figures.startSeconds = (Date.now() - started) / 1000;
    figures.firstVisitMB = transferred / 1e6;
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
               scrollW: document.documentElement.scrollWidth };
    });
    assert.equal(canvas.cssW, 390, 'the canvas fills the width');
    assert.equal(canvas.cssH, 844, 'the canvas fills the height');
    assert.equal(canvas.w, 390 * 3, 'the canvas is drawn at the device pixel ratio');
    assert.equal(canvas.scrollW, 390, 'the page does not scroll sideways');
    assert.ok(figures.firstVisitMB <= 15, `first visit transferred ${figures.firstVisitMB} MB`);
  });

  await step('frame time', async () => {
    figures.frameMs = await page.evaluate(() => new Promise((done) => {
      const times = [];
      let last = performance.now();
      function frame(now) {
        times.push(now - last);
        last = now;
        if (times.length < 120) requestAnimationFrame(frame);
        else done(times.sort((a, b) => a - b)[times.length >> 1]);
      }
      requestAnimationFrame(frame);
    }));
  });

  await step('two fingers are ignored', async () => {
    const at = await cssPoint('LoginUI/Grid/new');
    assert.ok(at, 'the start button is on screen');
    const points = [{ x: at.x, y: at.y, id: 1 }, { x: at.x + 40, y: at.y + 300, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [points[0]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await new Promise((r) => setTimeout(r, 1000));
    assert.ok(!(await screens()).includes('StageUI'), 'a two-finger touch opened the stage select');
  });

  await step('a run played by touch to its end', async () => {
    await touch('LoginUI/Grid/new');
    await waitScreen('StageUI');
    await new Promise((r) => setTimeout(r, 800));
    await touch('StageUI/info/ScrollView/Grid/301');
    await waitScreen('BattleUI');
    // Cards tapped for a minute (the hero often dies by then), then the run is given up.
    const end = Date.now() + 60000;
    let taps = 0;
    let longPressed = false;
    const before = { metrics: await page.metrics(), at: Date.now() };
    while (Date.now() < end && !(await screens()).includes('BattleEndUI')) {
      if ((await screens()).includes('TeachUI')) {
        if (await cssPoint('TeachUI/Panel/ok')) await touch('TeachUI/Panel/ok');
      } else if (!longPressed) {
        // Holding a card opens its info panel; a tap on the backdrop closes it. The first run's
        // tutorial opens a moment after the board: it goes first.
        await new Promise((r) => setTimeout(r, 1500));
        if ((await screens()).includes('TeachUI')) continue;
        const card = await cssPoint('BattleUI/cards/7');
        assert.ok(card, 'card 7 is on the board');
        await page.touchscreen.touchStart(card.x, card.y);
        await new Promise((r) => setTimeout(r, 1400));
        await page.touchscreen.touchEnd();
        await waitScreen('CardInfoUI', 5);
        await new Promise((r) => setTimeout(r, 500));
        await touch('CardInfoUI/bg');
        await waitFor('the card info to close', async () => !(await screens()).includes('CardInfoUI'), 5);
        longPressed = true;
      } else {
        // Every position in turn; the hero reaches some of them each turn.
        const card = await cssPoint(`BattleUI/cards/${taps % 10}`);
        if (card) await page.touchscreen.tap(card.x, card.y);
        taps += 1;
        if (taps === 12) {
          // A picture of the phone's page for the README (docs/web-battle.png).
          await page.screenshot({ path: path.join(webDir, '..', 'web-battle.png'),
                                  clip: { x: 0, y: 0, width: 390, height: 844, scale: 0.5 } });
        }
      }
      await new Promise((r) => setTimeout(r, 400));
    }
    figures.runTaps = taps;
    // Main-thread work per display frame while playing (script, layout and painting).
    const after = await page.metrics();
    const frames = ((Date.now() - before.at) / 1000) * 60;
    figures.busyMsPerFrameInRun =
      ((after.TaskDuration - before.metrics.TaskDuration) * 1000) / frames;
    figures.wasmMemoryMB = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length / 1e6 : 0));
    assert.ok(taps > 0 && (await state()).player.gold >= 0);
    if ((await screens()).includes('BattleEndUI')) {
      figures.runEnded = 'hero died';
      await touch('BattleEndUI/info/Button');
    } else {
      figures.runEnded = 'given up';
      await touch('BattleUI/bottom/back');
      await waitScreen('MessageBoxUI', 5);
      await new Promise((r) => setTimeout(r, 500));
      await touch('MessageBoxUI/ButtonConfim/Button');
    }
    await waitFor('the start menu after the run',
                  async () => !(await screens()).includes('BattleUI') && (await screens()).includes('LoginUI'));
    const best = (await state()).player.stages.find((stage) => stage.id === 301);
    assert.ok(best, 'the stage has a record after the run');
  });

  let goldBefore = 0;
  await step('gold spent in the menus by touch', async () => {
    await new Promise((r) => setTimeout(r, 1000));
    await touch('LoginUI/Grid/gono');
    await waitScreen('HeroInfoUI');
    await new Promise((r) => setTimeout(r, 800));
    await ask('gm gold 5000');
    const level = (await state()).player.heroes[0].level;
    await touch('HeroInfoUI/info/up');
    await waitFor('the hero levelled up', async () => (await state()).player.gold < 5000, 10);
    assert.equal((await state()).player.heroes[0].level, level + 1, 'the hero level');
    goldBefore = (await state()).player.gold;
  });

  await step('a setting changed by touch', async () => {
    await touch('HeroInfoUI/AB/Button');
    await waitFor('the hero screen to close', async () => !(await screens()).includes('HeroInfoUI'), 10);
    await new Promise((r) => setTimeout(r, 800));
    await touch('LoginUI/info/setting');
    await waitScreen('GameSetUI');
    await new Promise((r) => setTimeout(r, 800));
    await touch('GameSetUI/setting/3');
    await waitFor('the language list', async () => (await cssPoint('GameSetUI/lang/Grid/3')) !== null, 5);
    await touch('GameSetUI/lang/Grid/3');
    await waitFor('English', async () => (await state()).language === 3, 10);
  });

  await step('reload keeps the save and the setting', async () => {
    await new Promise((r) => setTimeout(r, 1500));
    await page.reload({ waitUntil: 'load' });
    await waitScreen('LoginUI', 30);
    assert.equal((await state()).player.gold, goldBefore, 'the gold after the reload');
    assert.equal((await state()).language, 3, 'the language after the reload');
  });

  await step('offline reload is served by the service worker', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    online = false;
    await page.reload({ waitUntil: 'load' });
    await waitScreen('LoginUI', 30);
    assert.equal((await state()).player.gold, goldBefore, 'the gold offline');
    online = true;
  });

  await step('a browser without storage: the game plays and the player is told', async () => {
    const context = await browser.createBrowserContext();
    const main = page;
    page = await context.newPage();
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    });
    try {
      await page.goto(url, { waitUntil: 'load' });
      let tip = '';
      await waitFor('the storage tip', async () => {
        tip = await ask('text PopWordUI/topTip/info/Label');
        return !tip.startsWith('error') && tip !== 'none' && tip.length > 4;
      }, 30);
      const expected = await ask('gm text 1220');
      assert.ok(expected.includes(tip), `the tip says "${tip}", the text is "${expected}"`);
      await waitScreen('LoginUI', 30);
    } finally {
      await context.close();
      page = main;
    }
  });

  await step('installable: manifest with icons and a service worker', async () => {
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'), 'a 512 px icon');
    assert.equal(manifest.display, 'fullscreen');
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    assert.ok(controlled, 'the page is controlled by the service worker');
  });

  if (publishedUpdate) {
    // A profile of its own, so the updated texts stay out of the steps above.
    const context = await browser.createBrowserContext();
    const main = page;
    page = await context.newPage();
    await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
    const save = '/data/android/battledata';
    const readSave = () => page.evaluate((f) => Array.from(Module.FS.readFile(f)).join(','), save);
    const topTip = () => ask('text PopWordUI/topTip/info/Label');
    const reloadToStartMenu = async () => {
      await page.reload({ waitUntil: 'load' });
      await waitScreen('LoginUI', 30);
    };
    let saved = '';
    try {
      await step('without an update folder the game starts as always', async () => {
        updateDir = null;
        await page.goto(url, { waitUntil: 'load' });
        await waitScreen('LoginUI', 30);
        await ask('gm lang 3');
        await ask('gm gold 4321');
        assert.match(await ask('gm save'), /^saved to/);
        assert.equal(await ask('gm text 2100'), 'Records');
        await new Promise((r) => setTimeout(r, 1500));
        saved = await readSave();
      });

      await step('a published update is installed before the start menu and kept', async () => {
        updateDir = publishedUpdate;
        const started = Date.now();
        await reloadToStartMenu();
        figures.startWithUpdateSeconds = (Date.now() - started) / 1000;
        assert.equal(await ask('gm text 2100'), 'Records (updated)', 'the updated text');
        const resource = await page.evaluate(() =>
          new TextDecoder().decode(Module.FS.readFile('/data/android/ResIcon/hello.txt')));
        assert.equal(resource.trim(), 'hello', 'the updated resource');
        assert.equal((await state()).player.gold, 4321, 'the gold after the update');
        assert.equal(await readSave(), saved, 'the save after the update');
        await new Promise((r) => setTimeout(r, 1500));
        assert.notEqual(await topTip(), await ask('gm text 1140'), 'no failure was told');
        // The installed files come back from browser storage without the update folder.
        updateDir = null;
        await reloadToStartMenu();
        assert.equal(await ask('gm text 2100'), 'Records (updated)', 'the text after a reload');
        assert.equal((await state()).player.gold, 4321, 'the gold after a reload');
      });

      await step('a hostile update is refused, the player told and the save untouched', async () => {
        // The published folder with a resource list that names the save.
        const hostile = fs.mkdtempSync(path.join(os.tmpdir(), 'tencards-hostile-'));
        fs.cpSync(publishedUpdate, hostile, { recursive: true });
        const evil = Buffer.from('not a save');
        const md5 = crypto.createHash('md5').update(evil).digest('hex');
        fs.writeFileSync(path.join(hostile, 'Version/ResourceData.bytes.gz'),
                         zlib.gzipSync(`battledata:${md5}#../android/battledata:${md5}`));
        fs.writeFileSync(path.join(hostile, 'battledata.gz'), zlib.gzipSync(evil));
        updateDir = hostile;
        try {
          await reloadToStartMenu();
          const told = await ask('gm text 1140');
          await waitFor('the update notice', async () => (await topTip()) === told, 10);
          assert.equal(await readSave(), saved, 'the save after the hostile update');
          updateDir = null;
          await reloadToStartMenu();
          assert.equal(await readSave(), saved, 'the save after a reload');
          assert.equal((await state()).player.gold, 4321, 'the gold after a reload');
        } finally {
          fs.rmSync(hostile, { recursive: true, force: true });
        }
      });
    } finally {
      updateDir = null;
      await context.close();
      page = main;
    }
  }
} finally {
  await browser.close();
  server.close();
}

log(`figures: ${JSON.stringify(figures)}`);
if (failures.length) {
  log(`${failures.length} failed: ${failures.join(', ')}`);
  process.exit(1);
}
log('all passed');
