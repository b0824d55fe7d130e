# SPDX-License-Identifier: MIT
"""The browser tests: the page's folder served from 127.0.0.1, opened in headless Chromium and
driven with real mouse, key and touch input through the DevTools protocol, its window compared
pixel for pixel with the native build's, which web_reference drives alike.

    python3 test_page.py FOLDER WEB_REFERENCE ASSETS [PROGRAM]

PROGRAM is the browser (default chromium). Prints one line per check and what it measured;
exits 1 if any check fails."""
import os
import subprocess
import sys
import tempfile
import time

import browser

PAGE_WIDTH, PAGE_HEIGHT = 1000, 700
# The scene (the whole dial) in the main window's client area.
DIAL = (8, 8, 500, 500)
# The panel.
PANEL = (518, 0, 192, 517)
# The main window's outer size, its frame and title bar included.
OUTER = (714, 554)
# The controls that draw text, where the browser's glyphs differ from the desktop's smoothed
# ones (the whole control; a group box's caption row only). Elsewhere the panel is the native's.
TEXT_CONTROLS = ('Label', 'lb', 'sbMKSet', 'sbARKSet', 'sbKZSet', 'sbZero', 'sbExit', 'sbAbout',
                 'seMK', 'seARK', 'seKZ', 'rgSet')
CAPTION_ROWS = 16
# The readouts size themselves to their text, which comes out this much wider in the browser.
READOUT_GROWTH = 16
FLIGHT_PACE = 0.050  # seconds: the program's FlightPaceDefault
# Frames taken of a flight, each a screenshot: on a busy machine a few a second.
FLIGHT_FRAMES = 12


class TNative:
    """web_reference, the native build's program, driven line by line."""

    def __init__(self, program, assets, scratch):
        self.scratch = scratch
        self.shots = 0
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        self.process = subprocess.Popen([program], cwd=assets, env=env, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)

    def command(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()
        answer = []
        while True:
            reply = self.process.stdout.readline()
            if not reply:
                raise RuntimeError('web_reference ended at: ' + line)
            if reply.strip() == 'ok':
                return answer
            answer.append(reply.split())

    def controls(self):
        return {name: tuple(map(int, rect)) for name, *rect in self.command('controls')}

    def shot(self):
        self.shots += 1
        path = os.path.join(self.scratch, 'native-%d.ppm' % self.shots)
        self.command('shot ' + path)
        return browser.read_ppm(path)

    def close(self):
        self.process.stdin.close()
        self.process.wait(30)


class TPage:
    """The program's page in the browser, its window's client area found on the screen."""

    def __init__(self, server, program, scale=1, flags=(), before=None):
        self.browser = browser.TBrowser(PAGE_WIDTH, PAGE_HEIGHT, scale, program, flags)
        if before:
            self.browser.call('Page.addScriptToEvaluateOnNewDocument', source=before)
        start = time.monotonic()
        self.browser.navigate(server.url + 'index.html')
        self.origin = None
        self.client_size = None
        self.load_seconds = None
        self.start = start

    def find_window(self, rest):
        """Waits for the dial at rest and returns the seconds from navigation: the client
        area's origin is where the native window at rest stands on the screen."""
        while self.origin is None:
            if time.monotonic() - self.start > 120:
                raise RuntimeError('the dial did not appear within two minutes')
            try:
                shot = self.browser.screenshot()
            except RuntimeError:  # not yet attached to the page that loads
                time.sleep(0.1)
                continue
            self.origin = locate(shot, rest)
        self.load_seconds = time.monotonic() - self.start
        return self.load_seconds

    def outer(self):
        """The window's outer rectangle, frame and title bar included: from the client area
        out to the page's own colour, which its corner shows, along a row and a column of the
        panel, where the window has no pixel of that colour."""
        shot = self.browser.screenshot()
        page = shot.pixel(0, 0)
        x, y = self.origin
        row, column = y + 100, x + 600

        def reach(start, step, pixel):
            while pixel(start + step) != page:
                start += step
            return start

        left = reach(x, -1, lambda i: shot.pixel(i, row))
        right = reach(column, 1, lambda i: shot.pixel(i, row))
        top = reach(y, -1, lambda j: shot.pixel(column, j))
        bottom = reach(y + 500, 1, lambda j: shot.pixel(column, j))
        return left, top, right - left + 1, bottom - top + 1

    def frame(self, left, top, width, height):
        """Takes the client area's size from the outer rectangle: Qt's frame is as wide on the
        right and at the bottom as on the left."""
        border = self.origin[0] - left
        self.client_size = (width - 2 * border, top + height - border - self.origin[1])

    def client(self):
        return self.browser.screenshot((*self.origin, *self.client_size))

    def dial(self):
        """The dial alone, quicker to take during a flight."""
        x, y, w, h = DIAL
        return self.browser.screenshot((self.origin[0] + x, self.origin[1] + y, w, h)).rgb

    def click(self, x, y):
        self.browser.click(self.origin[0] + x, self.origin[1] + y)

    def tap(self, x, y):
        self.browser.tap(self.origin[0] + x, self.origin[1] + y)

    def type_into(self, text):
        self.browser.key('a', 'KeyA', 65, modifiers=browser.CONTROL)
        self.browser.key('Backspace', 'Backspace', 8)
        self.browser.type_text(text)

    def ended(self):
        return self.browser.evaluate(
            "document.getElementById('text').textContent.startsWith('Программа завершена')"
            " && document.getElementById('notice').style.display != 'none'")

    def close(self):
        self.browser.close()


def locate(shot, rest):
    """Where the native client area at rest stands in a screenshot, or None."""
    probes = [(x, y) for x in range(20, 500, 37) for y in range(20, 500, 41)]
    first = probes[:4]
    for oy in range(0, shot.height - rest.height + 1):
        for ox in range(0, shot.width - rest.width + 1):
            if all(shot.pixel(ox + x, oy + y) == rest.pixel(x, y) for x, y in first) and all(
                    shot.pixel(ox + x, oy + y) == rest.pixel(x, y) for x, y in probes):
                return ox, oy
    return None


failures = []


def check(name, ok, detail=''):
    print('%s %s%s' % ('PASS' if ok else 'FAIL', name, ': ' + detail if detail else ''))
    if not ok:
        failures.append(name)


def text_areas(controls):
    areas = []
    for name, (x, y, w, h) in controls.items():
        if name.startswith('lb'):
            areas.append((x, y, w + READOUT_GROWTH, h))
        elif name.startswith(TEXT_CONTROLS):
            areas.append((x, y, w, h))
        elif name.startswith('GroupBox'):
            areas.append((x, y, w, CAPTION_ROWS))
    return areas


def bounds(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return '%d..%d x %d..%d' % (min(xs), max(xs), min(ys), max(ys))


def compare(name, page_client, native_client, controls, previous=None):
    """The dial must be the native's to the pixel, and have changed since `previous` where
    given; in the panel, pixels may differ only inside the controls that draw text."""
    dial = page_client.crop(*DIAL).differing(native_client.crop(*DIAL))
    check(name + ': dial', dial == 0, '%d pixels off' % dial)
    if previous is not None:
        check(name + ': the dial has changed', dial_key(native_client) != dial_key(previous))
    if controls is None:
        return
    areas = text_areas(controls)
    x0, y0, w, h = PANEL
    # The panel's right edge lies under a frame wider than 4 pixels, as on the desktop.
    w = min(w, page_client.width - x0)
    text = other = 0
    where = []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if page_client.pixel(x, y) != native_client.pixel(x, y):
                if any(ax <= x < ax + aw and ay <= y < ay + ah for ax, ay, aw, ah in areas):
                    text += 1
                else:
                    other += 1
                    where.append((x, y))
    check(name + ': the panel differs in its text only', other == 0,
          '%d pixels differ in text, %d elsewhere%s' % (
              text, other, ', within %s' % bounds(where) if where else ''))


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def field_point(rect):
    x, y, _, h = rect
    return x + 5, y + h // 2


def set_kur(page, controls, text):
    """КУР typed into its field and set, as a user does."""
    page.click(*field_point(controls['seARK']))
    page.type_into(text)
    page.click(*centre(controls['sbARKSet']))
    time.sleep(0.3)


def dial_key(picture):
    return picture.crop(*DIAL).rgb


def check_scale_2(server, program, rest, origin):
    """At a device pixel ratio of 2 the dial is the native one pixel-doubled."""
    page = TPage(server, program, scale=2)
    try:
        page.browser.wait_for("document.getElementById('notice').style.display == 'none'", 120)
        x, y, w, h = DIAL
        want = rest.crop(*DIAL).doubled()
        deadline = time.monotonic() + 30
        while True:
            got = page.browser.screenshot((origin[0] + x, origin[1] + y, w, h))
            off = got.differing(want) if (got.width, got.height) == (2 * w, 2 * h) else -1
            if off == 0 or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        check('at a device pixel ratio of 2, the dial pixel-doubled', off == 0,
              '%d pixels off' % off if off >= 0 else 'picture of %dx%d' % (got.width, got.height))
    finally:
        page.close()


def check_refusal(server, program, word, flags=(), before=None):
    """Without WebAssembly or WebGL the page says what is missing instead of staying blank."""
    page = TPage(server, program, flags=flags, before=before)
    try:
        page.browser.wait_for("document.getElementById('notice').style.display != 'none' && "
                              "document.getElementById('text').textContent.includes('%s')"
                              % word, 60)
        text = page.browser.evaluate("document.getElementById('text').textContent")
        check('without %s the page says so' % word, True, text[:60] + '…')
    except RuntimeError as error:
        check('without %s the page says so' % word, False, str(error)[:200])
    finally:
        page.close()


def main():
    folder, reference, assets = sys.argv[1:4]
    program = sys.argv[4] if len(sys.argv) > 4 else 'chromium'
    scratch = tempfile.mkdtemp(prefix='vilor3-web-')
    server = browser.TServer(folder)
    native = TNative(reference, assets, scratch)
    controls = native.controls()
    rest = native.shot()

    page = TPage(server, program)
    try:
        seconds = page.find_window(rest)
        print('     from navigation to the first dial: %.2f s' % seconds)
        title = page.browser.evaluate('document.title')
        check('the page\'s title', title == 'Демонстрация работы ВИЛОР-3', title)
        left, top, width, height = page.outer()
        check('the window at its design size, frame included', (width, height) == OUTER,
              '%d x %d' % (width, height))
        check('the window centred in the page',
              abs(2 * left + width - PAGE_WIDTH) <= 1 and abs(2 * top + height - PAGE_HEIGHT) <= 1,
              'at %d, %d' % (left, top))
        page.frame(left, top, width, height)
        compare('at rest', page.client(), rest, controls)

        # Settings typed and applied: КУР 30, then МК 90.
        for field, button, text in (('seARK', 'sbARKSet', '30'), ('seMK', 'sbMKSet', '90')):
            page.click(*field_point(controls[field]))
            native.command('click %d %d' % field_point(controls[field]))
            page.type_into(text)
            native.command('type ' + text)
            page.click(*centre(controls[button]))
            native.command('click %d %d' % centre(controls[button]))
        time.sleep(0.5)
        previous = native.shot()
        compare('after КУР 30 and МК 90', page.client(), previous, controls, rest)

        # The arrows, then a click and a tap on the dial with each choice of the radio group.
        page.click(*centre(controls['sbKZPlus']))
        native.command('click %d %d' % centre(controls['sbKZPlus']))
        time.sleep(0.3)
        shot = native.shot()
        compare('after ЗМПУ\'s arrow', page.client(), shot, controls, previous)
        previous = shot
        radio = controls['rgSet']
        items = [(radio[0] + 20, radio[1] + 28 + 23 * i) for i in range(3)]
        for item, (point, touch) in enumerate((((400, 150), False), ((120, 300), True),
                                                ((300, 420), False))):
            page.click(*items[item])
            native.command('click %d %d' % items[item])
            (page.tap if touch else page.click)(*point)
            native.command('click %d %d' % point)
            time.sleep(0.4)
            shot = native.shot()
            compare('after a %s on the dial, item %d' % ('tap' if touch else 'click', item),
                    page.client(), shot, controls, previous)
            previous = shot

        # Back to КУР by click; the flight's references: every КУР at this МК and ЗМПУ.
        page.click(*items[0])
        native.command('click %d %d' % items[0])
        page.click(*field_point(controls['seARK']))
        native.command('click %d %d' % field_point(controls['seARK']))
        page.type_into('300')
        native.command('type 300')
        page.click(*centre(controls['sbARKSet']))
        native.command('click %d %d' % centre(controls['sbARKSet']))
        time.sleep(0.3)
        compare('before the flight, КУР 300', page.client(), native.shot(), controls)
        by_dial = {}
        for kur in range(0, 361):
            native.command('kur %d' % kur)
            by_dial[dial_key(native.shot())] = kur

        # The flight: every frame shows a КУР on its path, stepping down toward 181.
        started = time.monotonic()
        page.click(*centre(controls['sbFlight']))
        # As many frames as a busy machine takes in the flight's first seconds.
        seen = []
        while len(seen) < FLIGHT_FRAMES // 2:
            seen.append(by_dial.get(page.dial()))
        # A second click on the aircraft leaves the flight running.
        page.click(*centre(controls['sbFlight']))
        while len(seen) < FLIGHT_FRAMES:
            seen.append(by_dial.get(page.dial()))
        page.click(*centre(controls['sbStop']))
        stopped_at = time.monotonic() - started
        check('every frame of the flight is a native dial', None not in seen,
              '%d frames, %d not matched' % (len(seen), seen.count(None)))
        values = [k for k in seen if k is not None]
        steps = sorted(set(values), reverse=True)
        check('КУР steps down during the flight',
              len(steps) >= FLIGHT_FRAMES // 2 and values == sorted(values, reverse=True),
              'КУР %s … %s, %d values' % (steps[:1], steps[-1:], len(steps)))
        time.sleep(0.3)
        after_cross = page.client()
        kur = by_dial.get(dial_key(after_cross))
        time.sleep(0.5)
        check('the cross stops the flight', kur is not None and
              dial_key(page.client()) == dial_key(after_cross), 'at КУР %s' % kur)
        if kur is not None:
            print('     flight: %d steps in %.2f s to the cross, %.1f ms a step against a pace '
                  'of %.0f ms' % (300 - kur, stopped_at, 1000 * stopped_at / max(300 - kur, 1),
                                  1000 * FLIGHT_PACE))
            native.command('kur %d' % kur)
            compare('after the cross', after_cross, native.shot(), None)

        # A click on the dial during a flight: КУР is written, and the flight goes on from
        # there, now upward toward 179 from the right of the dial. The flight starts from КУР
        # 300, wherever the cross stopped the last one, so that it is still on when the click
        # comes, however slowly a busy machine takes the screenshots.
        set_kur(page, controls, '300')
        page.click(*centre(controls['sbFlight']))
        time.sleep(0.3)
        centre_x = DIAL[0] + DIAL[2] // 2
        centre_y = DIAL[1] + DIAL[3] // 2
        page.click(centre_x + 150, centre_y)
        seen = []
        while len(seen) < FLIGHT_FRAMES // 2:
            seen.append(by_dial.get(page.dial()))
        page.click(*centre(controls['sbStop']))
        values = [k for k in seen if k is not None]
        check('a click on the dial during a flight, and the flight goes on from there',
              None not in seen and len(set(values)) >= 3 and values[-1] < 180 and
              values[-1] > values[0], 'КУР %s … %s in %d frames' % (
                  values[:1], values[-1:], len(seen)))
        time.sleep(0.3)

        # "Выход" during a flight: the flight goes on to its end, then the program ends and
        # the page says so. From КУР 300 again, for a flight of seconds.
        set_kur(page, controls, '300')
        page.click(*centre(controls['sbFlight']))
        time.sleep(0.3)
        page.click(*centre(controls['sbExit']))
        time.sleep(0.3)
        before = by_dial.get(page.dial())
        time.sleep(0.4)
        after = by_dial.get(page.dial())
        check('"Выход" during a flight waits for its end', not page.ended() and
              before is not None and after is not None and after != before,
              'КУР %s then %s' % (before, after))
        waited = time.monotonic()
        while not page.ended() and time.monotonic() - waited < 30:
            time.sleep(0.1)
        check('the program ends after the flight, and the page says so', page.ended())
    finally:
        page.close()
        native.close()
    try:
        check_scale_2(server, program, rest, page.origin)
        # A browser without WebAssembly, as an old one is; WebGL turned off, as in some locked
        # down browsers.
        check_refusal(server, program, 'WebAssembly', before='delete window.WebAssembly;')
        check_refusal(server, program, 'WebGL', flags=['--disable-webgl', '--disable-3d-apis'])
    finally:
        server.close()
    if failures:
        print('%d browser checks failed: %s' % (len(failures), ', '.join(failures)))
        return 1
    print('every browser check passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
