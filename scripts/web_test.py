#!/usr/bin/env python3
"""The browser's player against the desktop's, in headless Chromium (run by `bash scripts/web.sh test`,
after the build). It checks:
  - the same pictures: the frame of one show time in each of the ten sections (and the first and
    last moments), read back from the page's canvas (?time=SEC), against `build/vortelle --render` of
    the same time and size: mean difference per channel within 2 levels, no 8x8 block off by more
    than 24 on average;
  - the same textures: the page's line for every texture slot (?hashes) against the desktop's bitmaps
    of the same slots (`showc texture DIR --hashes`, or `--slot K --raw` one slot at a time), bit for
    bit, but for a program that draws a scene (RndScn), whose bitmap is a frame the GPU rasterised;
  - ?show=URL: the built-in show's tables fetched from the server give the built-in show's frame, and
    a truncated table gives the native player's message;
  - small and quick: the page with its code under 2 MB gzipped; playing from the start screen, the
    first frame within 3 s of Start; frames a second while it plays; a key back to the start screen.
Screenshots of the walk through the page and the frames compared are left in build-web/test-shots/.
Exit status 0 when every check holds, 1 otherwise."""
import base64
import gzip
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser  # noqa: E402
import web_serve  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, 'build')
WEB = os.path.join(ROOT, 'build-web')
SHOTS = os.path.join(WEB, 'test-shots')
SECTION_SECONDS = 15.36
TIMES = [0.5] + [round(SECTION_SECONDS * (k + 0.5), 2) for k in range(10)] + [153.5]
SIZE = (640, 480)
MEAN_LIMIT, BLOCK_LIMIT = 2.0, 24.0
PAGE_LIMIT_BYTES = 2 << 20
FIRST_FRAME_LIMIT_MS = 3000

failures = []


def check(ok, what):
    print(('ok      ' if ok else 'FAILED  ') + what, flush=True)
    if not ok:
        failures.append(what)


# ---- Images (numpy; PNGs of the native player, which writes them with the Up filter) -----------------
def numpy():
    try:
        import numpy as np
    except ImportError:
        sys.exit('web_test: needs numpy (Debian: python3-numpy; run with /usr/bin/python3)')
    return np


def read_png(path):
    np = numpy()
    data = open(path, 'rb').read()
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
    width, height, depth, colour = header
    channels = {2: 3, 6: 4}[colour]
    raw = np.frombuffer(zlib.decompress(idat), np.uint8).reshape(height, 1 + width * channels)
    rows = raw[:, 1:].astype(np.int32)
    out = np.zeros_like(rows)
    for y in range(height):
        if raw[y, 0] == 0:
            out[y] = rows[y]
        elif raw[y, 0] == 2:
            out[y] = (rows[y] + (out[y - 1] if y else 0)) & 255
        else:
            raise ValueError('%s: PNG filter %d' % (path, raw[y, 0]))
    return out.reshape(height, width, channels)[:, :, :3].astype(np.uint8)


def write_png(path, rgb):
    height, width, _ = rgb.shape
    raw = b''.join(b'\0' + rgb[y].tobytes() for y in range(height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def differences(a, b):
    """Mean difference per channel, and the worst 8x8 block's mean difference in any channel."""
    np = numpy()
    d = np.abs(a.astype(np.int32) - b.astype(np.int32))
    h, w = d.shape[0] // 8 * 8, d.shape[1] // 8 * 8
    blocks = d[:h, :w].reshape(h // 8, 8, w // 8, 8, 3).mean(axis=(1, 3))
    return d.reshape(-1, 3).mean(axis=0), float(blocks.max())


def page_frame(browser, address, query):
    np = numpy()
    browser.open(address + 'index.html?' + query)
    browser.wait_for("window.vortelle && vortelle.state === 'ended'", timeout=180)
    still = browser.evaluate('vortelle.still || null')
    if not still:
        return None, browser.evaluate('vortelle.messages')
    rgba = np.frombuffer(base64.b64decode(still['rgba']), np.uint8).reshape(still['height'], still['width'], 4)
    return np.ascontiguousarray(rgba[:, :, :3]), []


# ---- The checks -----------------------------------------------------------------------------------------
def check_size():
    total = 0
    for name in ('index.html', 'vortelle.js', 'vortelle.wasm'):
        with open(os.path.join(WEB, name), 'rb') as f:
            total += len(gzip.compress(f.read(), 9))
    check(total < PAGE_LIMIT_BYTES, 'page and code %.0f KB gzipped (under %d KB; the soundtrack, %.0f KB, apart)' % (
        total / 1024, PAGE_LIMIT_BYTES // 1024, os.path.getsize(os.path.join(WEB, 'vortelle.ogg')) / 1024))


def fnv1a(data):
    h = 14695981039346656037
    for byte in data:
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def native_slot_hashes(tables, count, work):
    """(slot, side, hash) of every program's bitmap, from the native showc."""
    showc = os.path.join(BUILD, 'showc')
    whole = subprocess.run([showc, 'texture', tables, '--hashes'], capture_output=True, text=True)
    if whole.returncode == 0 and whole.stdout.startswith('slot '):
        return [(int(f[1]), int(f[5]), f[7]) for f in (line.split() for line in whole.stdout.splitlines())]
    found = []
    for slot in range(count):
        raw = os.path.join(work, 'slot.bgra')
        subprocess.run([showc, 'texture', tables, '--slot', str(slot), '--raw', raw], check=True,
                       capture_output=True)
        data = open(raw, 'rb').read()
        found.append((slot, math.isqrt(len(data) // 4), '%016x' % fnv1a(data)))
    return found


def scene_capture_slots(tables):
    """The slots whose program draws a scene (RndScn), from the show as showc decompiles it (its
    textures in slot order): their bitmaps hold a frame rasterised by the GPU, which SwiftShader and
    llvmpipe round differently, so they are pictures rather than bits to compare."""
    source = subprocess.run([os.path.join(BUILD, 'showc'), 'decompile', tables], capture_output=True, text=True,
                            check=True).stdout
    slots, slot = set(), -1
    for line in source.splitlines():
        if line.startswith('texture '):
            slot += 1
        elif line.strip().startswith('RndScn') and slot >= 0:
            slots.add(slot)
    return slots


def check_hashes(browser, address, work):
    tables = os.path.join(BUILD, 'show_tables')
    browser.open(address + 'index.html?hashes')
    browser.wait_for("window.vortelle && vortelle.state === 'ended'", timeout=180)
    web = [line.split() for line in browser.evaluate('vortelle.output') if line.startswith('slot ')]
    web = [(int(f[1]), int(f[5]), f[7]) for f in web]
    native = native_slot_hashes(tables, len(web), work)
    captures = scene_capture_slots(tables)
    differing = [w[0] for w, n in zip(web, native) if w != n and w[0] not in captures]
    identical = sum(1 for w, n in zip(web, native) if w == n)
    check(len(web) > 0 and len(web) == len(native) and not differing,
          'texture slots: %d of %d bit-identical to the native bitmaps%s; scene captures (drawn by the GPU, '
          'not compared bit for bit): %s' % (identical, len(native), ' (differ: %s)' % differing if differing else '',
                                             sorted(captures) or 'none'))


def check_pictures(browser, address, work):
    vortelle = os.path.join(BUILD, 'vortelle')
    print('time s   mean difference R G B   worst 8x8 block')
    for t in TIMES:
        png = os.path.join(work, 'native-%g.png' % t)
        subprocess.run([vortelle, '--render', png, '--time', str(t), '--size', '%dx%d' % SIZE], check=True,
                       capture_output=True)
        native = read_png(png)
        web, messages = page_frame(browser, address, 'time=%g&size=%dx%d' % (t, *SIZE))
        if web is None:
            check(False, 'frame at %g s: the page drew none (%s)' % (t, ' / '.join(messages)))
            continue
        write_png(os.path.join(SHOTS, 'frame-%06.2f-web.png' % t), web)
        shutil.copy(png, os.path.join(SHOTS, 'frame-%06.2f-native.png' % t))
        mean, block = differences(native, web)
        print('%6.2f   %5.2f %5.2f %5.2f           %5.1f' % (t, *mean, block))
        check(mean.max() <= MEAN_LIMIT and block <= BLOCK_LIMIT, 'frame at %g s within %g levels on average and %g '
              'a block' % (t, MEAN_LIMIT, BLOCK_LIMIT))


def check_show_url(browser, address, work):
    shows = os.path.join(WEB, 'test-shows')
    shutil.rmtree(shows, ignore_errors=True)
    shutil.copytree(os.path.join(BUILD, 'show_tables'), os.path.join(shows, 'builtin'))
    t = TIMES[2]
    built_in, _ = page_frame(browser, address, 'time=%g&size=160x120' % t)
    fetched, messages = page_frame(browser, address, 'show=test-shows/builtin&time=%g&size=160x120' % t)
    check(fetched is not None and built_in is not None and (fetched == built_in).all(),
          '?show=URL with the built-in tables draws the built-in show (%s)' % ' / '.join(messages))
    broken = os.path.join(shows, 'broken')
    shutil.copytree(os.path.join(shows, 'builtin'), broken)
    with open(os.path.join(broken, 'timeline.bin'), 'r+b') as f:
        f.truncate(os.path.getsize(os.path.join(broken, 'timeline.bin')) - 7)
    native = subprocess.run([os.path.join(BUILD, 'vortelle'), '--show', broken, '--render',
                             os.path.join(work, 'x.png'), '--time', '1'], capture_output=True, text=True)
    expected = native.stderr.strip().replace(broken, 'test-shows/broken')
    _, messages = page_frame(browser, address, 'show=test-shows/broken')
    browser.screenshot(os.path.join(SHOTS, 'show-url-broken.png'))
    shown = browser.evaluate("document.querySelector('#start pre.failure')?.textContent || ''")
    check(native.returncode == 2 and expected in messages and expected in shown,
          '?show=URL with a truncated table says on the page what the native player says: %s' % (
              messages or ['nothing']))


def check_playing(browser, address):
    browser.open(address + 'index.html?stats')
    browser.wait_for("window.vortelle && vortelle.state === 'start screen'", timeout=60)
    browser.screenshot(os.path.join(SHOTS, 'walk-1-start-screen.png'))
    browser.click_element('#start input[type=checkbox]')  # in the page: headless has no screen to fill
    browser.click_element('#start button')
    browser.wait_for('vortelle.firstFrame', timeout=60, poll=0.01)
    first_ms = browser.evaluate('vortelle.firstFrame - vortelle.startClicked')
    check(first_ms <= FIRST_FRAME_LIMIT_MS, 'first frame %.0f ms after Start (within %d ms)' % (
        first_ms, FIRST_FRAME_LIMIT_MS))
    browser.screenshot(os.path.join(SHOTS, 'walk-2-first-frame.png'))
    start_frames, start = browser.evaluate('vortelle.frames'), time.time()
    time.sleep(6)
    frames = browser.evaluate('vortelle.frames') - start_frames
    fps = frames / (time.time() - start)
    size = browser.evaluate("document.getElementById('start').textContent.length && "
                            "document.querySelector('#start select').selectedOptions[0].text")
    print('        %.1f frames a second in headless Chromium (SwiftShader) at %s' % (fps, size), flush=True)
    check(frames > 0, 'the show plays (%d frames in 6 s)' % frames)
    stats = browser.evaluate('vortelle.lastStats') or ''
    drift = stats.split('audio drift ')[1].split(' ms')[0] if 'audio drift ' in stats else None
    check(browser.evaluate('vortelle.soundtrackPlaying()') and drift is not None and abs(float(drift)) < 100,
          'the soundtrack plays and the show keeps with it (drift %s ms)' % drift)
    browser.screenshot(os.path.join(SHOTS, 'walk-3-playing.png'))
    browser.press_key()
    browser.wait_for("vortelle.state === 'start screen'", timeout=30)
    browser.screenshot(os.path.join(SHOTS, 'walk-4-after-a-key.png'))
    check(True, 'a key ends the show and the start screen is back')
    errors = [m for m in browser.evaluate('vortelle.messages') if m.startswith('vortelle:')]
    check(not errors, 'nothing went wrong on the page (%s)' % ' / '.join(errors))


def main():
    for needed in (os.path.join(BUILD, 'vortelle'), os.path.join(WEB, 'vortelle.wasm')):
        if not os.path.exists(needed):
            sys.exit('web_test: %s is missing: run bash scripts/web.sh first' % needed)
    os.makedirs(SHOTS, exist_ok=True)
    server, address = web_serve.serve(WEB)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    began = time.time()
    work = tempfile.mkdtemp(prefix='vortelle-web-test-')
    try:
        with web_browser.Browser(1024, 768) as browser:
            check_size()
            check_playing(browser, address)
            check_hashes(browser, address, work)
            check_pictures(browser, address, work)
            check_show_url(browser, address, work)
    except web_browser.BrowserError as e:
        check(False, 'the browser: %s' % e)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        server.shutdown()
    print('%d checks failed; %.0f s; screenshots in %s' % (len(failures), time.time() - began, SHOTS))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
