# SPDX-License-Identifier: MIT
"""Headless Chromium driven through the DevTools protocol on a pipe, and a static server on
127.0.0.1 for the page's folder: what the browser tests need, in Python's standard library."""
import base64
import fcntl
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time
import zlib


REPLY_TIMEOUT = 60  # seconds that Chromium may take for one answer, on a busy machine
CONTROL = 2  # the DevTools protocol's modifier bit for Ctrl


class TServer:
    """Serves a folder on 127.0.0.1 at a free port, as any static server would (the wasm file as
    application/wasm), and counts nothing else."""

    def __init__(self, folder):
        handler = functools.partial(_TQuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _TQuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm'}

    def log_message(self, *args):
        pass


class TBrowser:
    """One headless Chromium with one page, at a device pixel ratio of `scale`."""

    def __init__(self, width, height, scale=1, program='chromium', flags=()):
        self.profile = tempfile.mkdtemp(prefix='vilor3-chromium-')
        # Chromium reads its commands from descriptor 3 and writes its replies to 4; the pipe's
        # own ends are moved out of their way first.
        commands_r, commands_w = (_high(fd) for fd in os.pipe())
        replies_r, replies_w = (_high(fd) for fd in os.pipe())
        self.process = subprocess.Popen(
            ['/bin/bash', '-c', 'exec "$0" "$@" 3<&%d 4>&%d %d<&- %d>&-'
             % (commands_r, replies_w, commands_r, replies_w), program, '--headless=new', '--no-sandbox', '--remote-debugging-pipe',
             '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--no-first-run', '--no-default-browser-check', '--disable-extensions',
             '--hide-scrollbars', '--force-device-scale-factor=%g' % scale,
             '--window-size=%d,%d' % (width, height), '--user-data-dir=' + self.profile,
             *flags, 'about:blank'],
            pass_fds=(commands_r, replies_w), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_r)
        os.close(replies_w)
        self.commands = os.fdopen(commands_w, 'wb', buffering=0)
        self.replies = os.fdopen(replies_r, 'rb', buffering=0)
        self.buffer = b''
        self.next_id = 0
        self.events = []
        self.console = []
        targets = self.call('Target.getTargets')['targetInfos']
        page = next(t for t in targets if t['type'] == 'page')
        self.session = self.call('Target.attachToTarget', targetId=page['targetId'],
                                 flatten=True)['sessionId']
        self.call('Page.enable')
        self.call('Runtime.enable')
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def close(self):
        try:
            self.call('Browser.close', browser=True)
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while b'\0' not in self.buffer:
            if not select.select([self.replies], [], [], REPLY_TIMEOUT)[0]:
                raise RuntimeError('Chromium gave no answer for %d s' % REPLY_TIMEOUT)
            chunk = self.replies.read(1 << 16)
            if not chunk:
                raise RuntimeError('Chromium closed its DevTools pipe')
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, browser=False, **params):
        """Sends one command (to the page unless `browser`) and returns its result."""
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if not browser and getattr(self, 'session', None) and not method.startswith('Target.'):
            message['sessionId'] = self.session
        self.commands.write(json.dumps(message).encode() + b'\0')
        while True:
            reply = self._read_message()
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply.get('result', {})
            if reply.get('method') == 'Runtime.consoleAPICalled':
                args = reply['params']['args']
                self.console.append(' '.join(str(a.get('value', a.get('description', '')))
                                             for a in args))
            elif 'method' in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, promises awaited."""
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def navigate(self, url):
        self.call('Page.navigate', url=url)

    def wait_for(self, expression, timeout=60):
        """Waits until a JavaScript expression is true; returns the seconds it took."""
        start = time.monotonic()
        while True:
            try:
                if self.evaluate(expression):
                    return time.monotonic() - start
            except RuntimeError:  # the page is not there yet
                pass
            if time.monotonic() - start > timeout:
                raise RuntimeError('timed out waiting for ' + expression)
            time.sleep(0.02)

    def screenshot(self, clip=None):
        """The page's picture as it stands, or a rectangle of it (x, y, width, height in CSS
        pixels), an RGB TPicture in device pixels."""
        params = {'format': 'png', 'optimizeForSpeed': True}
        if clip:
            params['clip'] = dict(zip(('x', 'y', 'width', 'height'), clip), scale=1)
        data = self.call('Page.captureScreenshot', **params)['data']
        return read_png(base64.b64decode(data))

    def click(self, x, y, button='left'):
        """A press and release of a mouse button at a point of the page (CSS pixels)."""
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button,
                      buttons=1 if kind == 'mousePressed' else 0, clickCount=1)

    def tap(self, x, y):
        """A touch on a point of the page and its end."""
        self.call('Input.dispatchTouchEvent', type='touchStart',
                  touchPoints=[{'x': x, 'y': y}])
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def key(self, name, code, key_code, text='', modifiers=0):
        """A key press and release: `name` the DOM key, `code` the DOM code, `modifiers` a sum
        of CONTROL and the like."""
        params = {'key': name, 'code': code, 'windowsVirtualKeyCode': key_code,
                  'nativeVirtualKeyCode': key_code, 'modifiers': modifiers}
        self.call('Input.dispatchKeyEvent', type='keyDown' if text else 'rawKeyDown',
                  text=text, unmodifiedText=text, **params)
        self.call('Input.dispatchKeyEvent', type='keyUp', **params)

    def type_text(self, digits):
        for c in digits:
            self.key(c, 'Digit' + c, ord(c), text=c)


def _high(fd):
    """The descriptor moved to 10 or above."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class TPicture:
    """An RGB picture: width, height and bytes, three to a pixel, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        rows = [self.rgb[3 * ((y + r) * self.width + x):3 * ((y + r) * self.width + x + width)]
                for r in range(height)]
        return TPicture(width, height, b''.join(rows))

    def doubled(self):
        """Every pixel as a square of four: what a scale of 2 makes of the picture."""
        rows = []
        for y in range(self.height):
            row = self.rgb[3 * y * self.width:3 * (y + 1) * self.width]
            wide = b''.join(row[i:i + 3] * 2 for i in range(0, len(row), 3))
            rows += [wide, wide]
        return TPicture(2 * self.width, 2 * self.height, b''.join(rows))

    def differing(self, other):
        """How many pixels differ from a picture of the same size."""
        assert (self.width, self.height) == (other.width, other.height)
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])

    def write_ppm(self, path):
        with open(path, 'wb') as f:
            f.write(b'P6\n%d %d\n255\n' % (self.width, self.height) + self.rgb)


def read_ppm(path):
    """A binary PPM (P6, 8 bits) as a TPicture."""
    with open(path, 'rb') as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b'P6' and fields[3] == b'255', path
    width, height = int(fields[1]), int(fields[2])
    return TPicture(width, height, data[at + 1:at + 1 + 3 * width * height])


def read_png(data):
    """A PNG of 8-bit RGB or RGBA, not interlaced (what Chromium's screenshots are), as RGB."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, chunks = 8, {}
    idat = b''
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], 'big')
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b'IDAT':
            idat += body
        else:
            chunks[kind] = body
        at += 12 + length
    header = chunks[b'IHDR']
    width, height = int.from_bytes(header[0:4], 'big'), int.from_bytes(header[4:8], 'big')
    depth, colour, interlace = header[8], header[9], header[12]
    assert depth == 8 and colour in (2, 6) and interlace == 0, 'unexpected PNG form'
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xff
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xff
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xff
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        previous = line
        if channels == 3:
            out += line
        else:
            del line[3::4]
            out += line
    return TPicture(width, height, bytes(out))
