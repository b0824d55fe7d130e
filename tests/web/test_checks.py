# SPDX-License-Identifier: MIT
"""web_checks in the browser against web_checks natively: the browser build's model, click
arithmetic, turning and bitmap reader must give the native build's results (the digests), its
kernel must be the plain rule pixel for pixel, and the speed ratios are printed and held to their
limits: a turning at most 2 x the native scalar kernel's, a redraw at most 3 x its three turnings.

    python3 test_checks.py WASM_FOLDER NATIVE_PROGRAM ASSETS CORPUS [PROGRAM]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import browser


def lines_of(output):
    return [line.strip() for line in output if line.strip()]


def main():
    folder, native, assets, corpus = sys.argv[1:5]
    program = sys.argv[5] if len(sys.argv) > 5 else 'chromium'
    work = tempfile.mkdtemp(prefix='vilor3-checks-')
    for image in ('Fon', 'MK', 'KZ', 'ARK'):
        shutil.copy(os.path.join(assets, image + '.bmp'), work)
    shutil.copytree(corpus, os.path.join(work, 'corpus'))
    run = subprocess.run([native], cwd=work, capture_output=True, text=True, timeout=600,
                         check=False)
    shutil.rmtree(work, ignore_errors=True)
    here = lines_of(run.stdout.splitlines())

    server = browser.TServer(folder)
    page = browser.TBrowser(800, 600, program=program)
    try:
        page.navigate(server.url + 'web_checks.html')
        start = time.monotonic()
        while 'done' not in page.console and time.monotonic() - start < 600:
            time.sleep(0.5)
            page.evaluate('0')  # takes up the console's messages
        there = lines_of(page.console)
    finally:
        page.close()
        server.close()

    failures = []

    def check(name, ok, detail=''):
        print('%s %s%s' % ('PASS' if ok else 'FAIL', name, ': ' + detail if detail else ''))
        if not ok:
            failures.append(name)

    check('web_checks ran to its end natively and in the browser',
          run.returncode == 0 and 'done' in here and 'done' in there,
          'native exit %d' % run.returncode)
    for line in there:
        if line.startswith('FAIL'):
            check('in the browser: ' + line[5:], False)
    results = {tuple(line.split()[:2]): line for line in here if not line.startswith('time')}
    for line in there:
        if line.startswith(('digest', 'bitmaps')):
            key = tuple(line.split()[:2])
            check('in the browser as natively: ' + ' '.join(key), results.get(key) == line,
                  line.split()[-1])
    check('the browser\'s kernel is the plain rule',
          'kernel scalar same as the plain rule' in there)

    def times(lines):
        return {' '.join(line.split()[1:-1]): float(line.split()[-1])
                for line in lines if line.startswith('time')}

    native_times, web_times = times(here), times(there)
    turn = web_times.get('turn scalar', 0)
    for name, ns in sorted(native_times.items()):
        if name.startswith('turn '):
            print('     wasm turn / native %s turn: %.2f (%.0f µs / %.0f µs)' % (
                name[5:], turn / ns, turn / 1000, ns / 1000))
    ratio = turn / native_times['turn scalar']
    check('a turning at most 2 x the native scalar kernel\'s', ratio <= 2, '%.2f' % ratio)
    redraw = web_times['redraw'] / web_times['three-turnings']
    print('     DrawDial / its three turnings: %.2f in the browser, %.2f natively' % (
        redraw, native_times['redraw'] / native_times['three-turnings']))
    check('a redraw at most 3 x its three turnings', redraw <= 3, '%.2f' % redraw)
    if failures:
        print('%d checks in the browser failed' % len(failures))
        return 1
    print('every check in the browser passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
