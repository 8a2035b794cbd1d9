#!/usr/bin/env python3
"""Headless Chromium driven over the DevTools protocol through a pipe (--remote-debugging-pipe), with
nothing but Python's standard library: open a page, evaluate JavaScript, click, press keys, take
screenshots. Used by scripts/web_test.py."""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

# WebGL 2 in software (SwiftShader through ANGLE), as on a machine without a GPU.
CHROMIUM_FLAGS = [
    '--headless=new', '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', '--force-device-scale-factor=1',
]


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, width=1024, height=768, chromium=None):
        chromium = chromium or shutil.which('chromium') or shutil.which('chromium-browser')
        if not chromium:
            raise BrowserError('no chromium on PATH (bash scripts/setup.sh chromium)')
        self.profile = tempfile.mkdtemp(prefix='vortelle-chromium-')
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        # The browser reads commands on fd 3 and writes answers on fd 4: the child's ends are moved
        # there (through numbers no pipe end can have, so that neither move undoes the other).
        def child_ends():
            os.dup2(to_browser_read, 100)
            os.dup2(from_browser_write, 101)
            os.dup2(100, 3)
            os.dup2(101, 4)
        self.process = subprocess.Popen(
            [chromium, *CHROMIUM_FLAGS, '--remote-debugging-pipe', '--user-data-dir=' + self.profile,
             '--window-size=%d,%d' % (width, height), 'about:blank'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=child_ends)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b''
        self.next_id = 0
        self.events = []
        self.session = None
        self.console = []
        targets = self.call('Target.getTargets')['targetInfos']
        page = next(t for t in targets if t['type'] == 'page')
        self.session = self.call('Target.attachToTarget', targetId=page['targetId'], flatten=True)['sessionId']
        self.call('Page.enable')
        self.call('Runtime.enable')
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=1, mobile=False)

    def close(self):
        try:
            self.process.terminate()
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.close()

    def _read_message(self, timeout):
        end = time.time() + timeout
        while b'\0' not in self.buffer:
            if time.time() > end:
                raise BrowserError('the browser did not answer within %g s' % timeout)

            ready, _, _ = select.select([self.from_browser], [], [], 0.5)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise BrowserError('the browser closed its pipe')
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def _note_event(self, message):
        if message.get('method') == 'Runtime.consoleAPICalled':
            args = message['params'].get('args', [])
            self.console.append(' '.join(str(a.get('value', a.get('description', ''))) for a in args))
        elif message.get('method') == 'Runtime.exceptionThrown':
            self.console.append('exception: ' + json.dumps(message['params'].get('exceptionDetails', {}))[:500])

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if self.session and not method.startswith('Target.'):
            message['sessionId'] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        while True:
            answer = self._read_message(timeout)
            if answer.get('id') == self.next_id:
                if 'error' in answer:
                    raise BrowserError('%s: %s' % (method, answer['error'].get('message')))
                return answer.get('result', {})
            self._note_event(answer)

    def pump(self, seconds):
        """Lets the page run for `seconds`, collecting its console."""
        end = time.time() + seconds
        while time.time() < end:
            self.evaluate('0')
            time.sleep(0.05)

    def evaluate(self, expression, timeout=60):
        result = self.call('Runtime.evaluate', timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise BrowserError('%s: %s' % (expression[:60], result['exceptionDetails'].get('text')))
        return result.get('result', {}).get('value')

    def open(self, url):
        self.call('Page.navigate', url=url)

    def wait_for(self, expression, timeout=60, poll=0.05):
        """Evaluates `expression` until it is truthy; returns its value."""
        end = time.time() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.time() > end:
                raise BrowserError('waited %g s for %s' % (timeout, expression))
            time.sleep(poll)

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)

    def click_element(self, selector):
        box = self.evaluate('(() => { const r = document.querySelector(%s).getBoundingClientRect(); '
                            'return [r.x + r.width / 2, r.y + r.height / 2]; })()' % json.dumps(selector))
        self.click(*box)

    def press_key(self, key='a', code='KeyA', key_code=65):
        for kind in ('keyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      text=key if kind == 'keyDown' and len(key) == 1 else '')

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))
