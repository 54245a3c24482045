#!/usr/bin/env python3
"""Makes a demo replay again after a change that moves its fights (the demo's tables, the battle).

    scripts/rerecord-replay.py BUILD_DIR IN.txt OUT.txt [--lang en]

Plays IN line by line on the built demo, fed through a pipe, and writes what it played to OUT.
Outside battles it sends IN's own lines. Each battle of IN is fought again as the replays fight:
when the command panel is open, ATTACK on the first monster still standing; otherwise "wait 250"
and "tick 2"; a battle message is clicked away. A shot IN takes after its first blow is taken
after the new first blow. After the battle the scenes (falls, level-ups, the story) are clicked
through until the mode IN expects next, since a changed fight may bring another level-up. It
stops with a message when the game is not where IN expects it (an encounter IN did not have).
The game is asked where it is between lines with "unless-mode ... shot" and "shot" lines, which
change nothing; they are not written to OUT.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

MODES = ['Battle', 'Scene', 'CommandTurn', 'PartySelect', 'Title', 'Status', 'Shop', 'StaffRoll']
BATTLE_LINE = re.compile(r'^(wait 250|tick 2|tick 1|wait 450|move 340 117|click 340 117|move 660 \d+|click 660 \d+|shot \S+)$')
SCENE_CLICK = ('tick 10', 'click 400 500')


def read_png(path):
    """(width, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlace, as the game writes."""
    data = open(path, 'rb').read()
    pos, idat, width, height, channels = 8, b'', 0, 0, 3
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], 'big')
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height = int.from_bytes(body[0:4], 'big'), int.from_bytes(body[4:8], 'big')
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line) if channels == 3 else bytes(b for k, b in enumerate(line) if k % 4 != 3))
        prev = line
    return width, rows


def pixel(frame, x, y):
    return tuple(frame[1][y][3 * x:3 * x + 3])


class Game:
    """The game fed through a pipe; shots tell where it is."""

    def __init__(self, build, lang):
        self.root = tempfile.mkdtemp(prefix='corvan-rerecord-')
        game = os.path.join(self.root, 'game')
        os.makedirs(game)
        shutil.copytree(os.path.join(build, 'demo', 'SIN'), os.path.join(game, 'SIN'))
        for folder in ('BMP', 'MUSIC', 'DAT', 'lang'):
            os.symlink(os.path.abspath(os.path.join(build, 'demo', folder)), os.path.join(game, folder))
        self.shots = os.path.join(self.root, 'shots')
        os.makedirs(self.shots)
        pipe = os.path.join(self.root, 'input')
        os.mkfifo(pipe)
        command = [os.path.join(build, 'bin', 'corvan'), '--headless', '--data', game, '--input', pipe,
                   '--shots', self.shots] + (['--lang', lang] if lang else [])
        env = dict(os.environ, HOME=self.root, XDG_DATA_HOME=os.path.join(self.root, 'data'))
        self.errors = open(os.path.join(self.root, 'stderr'), 'w+')
        self.process = subprocess.Popen(command, env=env, stderr=self.errors)
        self.input = open(pipe, 'w')
        self.played, self.asked = [], 0

    def send(self, line, record=True):
        self.input.write(line + '\n')
        self.input.flush()
        if record:
            self.played.append(line)

    def shot(self):
        """A shot taken now: the file once the game has written it."""
        self.asked += 1
        name = 'ask%d' % self.asked
        self.send('shot ' + name, record=False)
        path = os.path.join(self.shots, name + '.png')
        while not (os.path.exists(path) and open(path, 'rb').read().endswith(b'IEND\xaeB`\x82')):
            if self.process.poll() is not None:
                self.errors.seek(0)
                sys.exit('the game ended: ' + self.errors.read())
            time.sleep(0.005)
        return path

    def mode(self):
        self.asked += 1
        mark = 'mode%d_' % self.asked
        for m in MODES:
            self.send('unless-mode %s shot %s%s' % (m, mark, m), record=False)
        os.unlink(self.shot())
        others = [m for m in MODES if os.path.exists(os.path.join(self.shots, mark + m + '.png'))]
        for m in others:
            os.unlink(os.path.join(self.shots, mark + m + '.png'))
        left = [m for m in MODES if m not in others]
        return left[0] if left else 'Other'

    def frame(self):
        path = self.shot()
        frame = read_png(path)
        os.unlink(path)
        return frame

    def finish(self):
        self.input.close()
        status = self.process.wait()
        shutil.rmtree(self.root)
        return status


def command_panel_open(frame):
    # The panel's frame and its first button, whatever language the button is labelled in.
    return pixel(frame, 330, 110) == (246, 238, 217) and pixel(frame, 350, 118) == (217, 202, 169)


def monster_standing(frame, k):
    # The green of the monster's hit point bar.
    r, g, b = pixel(frame, 520, 51 + 140 * k)
    return g > 150 and r < 120 and b < 120


def fight(game, after_first_blow):
    """Fights the open battle to its end; the number of blows."""
    blows = 0
    while True:
        mode = game.mode()
        if mode == 'Battle':
            frame = game.frame()
            if command_panel_open(frame):
                standing = [k for k in range(4) if monster_standing(frame, k)]
                y = 21 + 140 * (standing[0] if standing else 0)
                for line in ('move 340 117', 'click 340 117', 'move 660 %d' % y, 'click 660 %d' % y):
                    game.send(line)
                if blows == 0:
                    for line in after_first_blow:
                        game.send(line)
                blows += 1
            else:
                game.send('wait 250')
                game.send('tick 2')
        elif mode == 'Scene':
            game.send('expect-mode Scene')
            for line in SCENE_CLICK:
                game.send(line)
            if game.mode() != 'Battle':
                return blows
            game.send('expect-mode Battle')
        else:
            sys.exit('the battle left for mode %s' % mode)


def battle_end(lines, start):
    """The last line of IN's battle that begins at `start` (its "expect-mode Battle")."""
    last = start
    for i in range(start, len(lines)):
        if lines[i].startswith('expect-mode') and lines[i] not in ('expect-mode Battle', 'expect-mode Scene'):
            break
        if lines[i] == 'expect-mode Battle':
            last = i
    end = last + 1
    while end < len(lines) and BATTLE_LINE.match(lines[end]):
        end += 1
    return end - 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('build')
    parser.add_argument('source')
    parser.add_argument('target')
    parser.add_argument('--lang')
    options = parser.parse_args()
    build, source, target, lang = options.build, options.source, options.target, options.lang
    lines = open(source).read().splitlines()
    game = Game(build, lang)
    i = 0
    while i < len(lines):
        line = lines[i]
        if line == 'expect-mode Battle':
            if game.mode() != 'Battle':
                sys.exit('%s:%d: no battle here' % (source, i + 1))
            end = battle_end(lines, i)
            block = lines[i:end + 1]
            shots = [k for k, l in enumerate(block) if l.startswith('shot ')]
            after = []
            if shots:
                blow = max(k for k, l in enumerate(block[:shots[0]]) if l.startswith('click 660'))
                after = block[blow + 1:shots[0] + 1]
            game.send(line)
            blows = fight(game, after)
            print('%s:%d-%d: a battle of %d blows (%d before)' % (source, i + 1, end + 1, blows,
                                                                 block.count('click 340 117')))
            i = end + 1
            # The fight ended with the click on the last fall, which IN makes next.
            if lines[i:i + 3] != ['expect-mode Scene'] + list(SCENE_CLICK):
                sys.exit('%s:%d: the battle is not followed by its last fall' % (source, i + 1))
            i += 3
            after_battle = i
            while i < len(lines) and lines[i] in SCENE_CLICK:
                i += 1
            expected = lines[i] if i < len(lines) else ''
            if expected.startswith('expect-mode') and expected != 'expect-mode Scene':
                while game.mode() == 'Scene':
                    for click in SCENE_CLICK:
                        game.send(click)
            else:
                i = after_battle  # IN goes on with a choice or a shot: its own clicks
            continue
        if line.startswith('expect-mode'):
            mode = game.mode()
            if mode != line.split()[1]:
                sys.exit('%s:%d: %s, but the game is in %s' % (source, i + 1, line, mode))
        game.send(line)
        i += 1
    status = game.finish()
    open(target, 'w').write('\n'.join(game.played) + '\n')
    if status != 0:
        sys.exit('the replay ended with status %d' % status)


if __name__ == '__main__':
    main()
