#!/usr/bin/env python3
"""The file states a power cut could leave, rebuilt from an strace trace of a
save soak (scripts/power-cut.sh records it), and the check of each state once
the game has opened it.

  power_cut.py states TRACE DATA_DIR OUT COUNT SEED [--ignore-syncs]
  power_cut.py check STATE_DIR...

A cut falls after any operation of the trace. Each file keeps every write
(and truncation) up to its last sync before the cut; the later ones are all
lost or a random subset of them is kept. Creating and removing a file is a
change of its folder, kept once any sync follows it, else kept or lost at
random. The -shm file is left out: SQLite rebuilds it from the log when the
first connection opens. With --ignore-syncs no sync counts, the control that
must fail.

A state passes when the game exited 0 without logging an error, nothing was
moved aside, the file passes SQLite's integrity check and it holds one whole
generation, at least the last one the soak reported as "store_committed"
before the cut.
"""
import glob
import json
import os
import random
import re
import sqlite3
import sys

HEX = re.compile(r'"((?:\\x[0-9a-f]{2})*)"(\.\.\.)?')
FD = re.compile(r'(-?\d+|AT_FDCWD)<((?:\\x[0-9a-f]{2})*)>')
LINE = re.compile(r'^(\d+) +(.*)$')
CALL = re.compile(r'^(\w+)\((.*)\) += (-?\d+)')


def unhex(text):
    return bytes.fromhex(text.replace('\\x', ''))


def fd_path(arg):
    m = FD.match(arg.strip())
    if not m:
        return None
    path = unhex(m.group(2)).decode('utf-8', 'replace')
    return path[:-len(' (deleted)')] if path.endswith(' (deleted)') else path


def calls(trace):
    """Each finished system call as (name, text of its arguments, result), in
    the order the calls ended: a sync counts from its return."""
    pending = {}
    for raw in open(trace, encoding='ascii', errors='replace'):
        m = LINE.match(raw.rstrip('\n'))
        if not m:
            continue
        pid, rest = m.groups()
        if rest.endswith('<unfinished ...>'):
            pending[pid] = rest[:-len('<unfinished ...>')].rstrip()
            continue
        resumed = re.match(r'^<\.\.\. \w+ resumed>(.*)$', rest)
        if resumed:
            rest = pending.pop(pid, '') + resumed.group(1)
        c = CALL.match(rest)
        if c:
            yield c.group(1), c.group(2), int(c.group(3))


def split_args(text):
    """Top-level arguments; strings stay whole."""
    out, depth, cur, quoted = [], 0, '', False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if not quoted and ch in '[{(':
            depth += 1
        if not quoted and ch in ']})':
            depth -= 1
        if ch == ',' and depth == 0 and not quoted:
            out.append(cur.strip())
            cur = ''
        else:
            cur += ch
    if cur.strip():
        out.append(cur.strip())
    return out


def data_of(arg):
    m = HEX.match(arg)
    if not m:
        raise SystemExit('power_cut.py: cannot read the data of ' + arg[:60])
    if m.group(2):
        raise SystemExit('power_cut.py: a write was cut short in the trace; raise strace -s')
    return unhex(m.group(1))


def operations(trace, data_dir):
    """The trace as ('create'|'unlink'|'write'|'truncate'|'sync'|'committed', ...)."""
    data_dir = os.path.realpath(data_dir)
    inside = lambda p: p is not None and (p == data_dir or p.startswith(data_dir + '/'))
    ops = []
    for name, args, result in calls(trace):
        if result < 0:
            continue
        a = split_args(args)
        if name == 'openat':
            path = unhex(HEX.match(a[1]).group(1)).decode()
            if not path.startswith('/'):
                path = os.path.join(fd_path(a[0]) or '', path)
            if inside(path) and 'O_CREAT' in a[2]:
                ops.append(('create', path))
        elif name in ('unlink', 'unlinkat'):
            path = unhex(HEX.match(a[-2] if name == 'unlinkat' else a[0]).group(1)).decode()
            if name == 'unlinkat' and not path.startswith('/'):
                path = os.path.join(fd_path(a[0]) or '', path)
            if inside(path):
                ops.append(('unlink', path))
        elif name in ('rename', 'renameat', 'renameat2'):
            if data_dir in args or '\\x' in args:
                raise SystemExit('power_cut.py: renames are not modelled')
        elif name == 'pwrite64':
            path = fd_path(a[0])
            if inside(path):
                ops.append(('write', path, int(a[3]), data_of(a[1])[:result]))
        elif name == 'write':
            path = fd_path(a[0])
            if inside(path):
                raise SystemExit('power_cut.py: a write() without an offset to ' + path)
            if a[0].startswith('1<'):
                for line in data_of(a[1]).decode('utf-8', 'replace').splitlines():
                    try:
                        event = json.loads(line)
                    except ValueError:
                        continue
                    if event.get('kind') == 'store_committed':
                        ops.append(('committed', event['values'].get('GENERATION', 0)))
        elif name == 'ftruncate':
            path = fd_path(a[0])
            if inside(path):
                ops.append(('truncate', path, int(a[1])))
        elif name in ('fsync', 'fdatasync'):
            path = fd_path(a[0])
            if inside(path):
                ops.append(('sync', path))
    return ops


def rebuild(ops, cut, rng, ignore_syncs):
    """{path: bytes or None (absent)} after a power cut following ops[:cut]."""
    ops = ops[:cut]
    last_sync = {}
    any_sync = -1
    for i, op in enumerate(ops):
        if op[0] == 'sync' and not ignore_syncs:
            last_sync[op[1]] = i
            any_sync = i
    paths = {op[1] for op in ops if op[0] in ('create', 'unlink', 'write', 'truncate')}
    losing = {p: rng.random() < 0.5 for p in paths}  # lose every later write, or keep some
    files = {}
    for i, op in enumerate(ops):
        kind = op[0]
        if kind in ('create', 'unlink'):
            durable = i < any_sync
            if not durable and rng.random() < 0.5:
                continue
            if kind == 'create':
                files.setdefault(op[1], bytearray())
            else:
                files.pop(op[1], None)
        elif kind in ('write', 'truncate'):
            path = op[1]
            if i >= last_sync.get(path, -1) and (losing[path] or rng.random() < 0.5):
                continue
            content = files.setdefault(path, bytearray())
            if kind == 'write':
                at, data = op[2], op[3]
                if len(content) < at:
                    content.extend(b'\0' * (at - len(content)))
                content[at:at + len(data)] = data
            else:
                del content[op[2]:]
                content.extend(b'\0' * (op[2] - len(content)))
    return {p: bytes(c) for p, c in files.items() if not p.endswith('-shm')}


def make_states(trace, data_dir, out, count, seed, ignore_syncs):
    ops = operations(trace, data_dir)
    if not any(op[0] == 'committed' for op in ops):
        raise SystemExit('power_cut.py: the trace holds no store_committed event')
    rng = random.Random(seed)
    root = os.path.realpath(data_dir)
    for n in range(count):
        cut = rng.randint(0, len(ops))
        committed = max([op[1] for op in ops[:cut] if op[0] == 'committed'], default=0)
        state = os.path.join(out, 'state-%04d' % n)
        os.makedirs(state)
        for path, content in rebuild(ops, cut, rng, ignore_syncs).items():
            if path == root:
                continue  # the folder itself
            with open(os.path.join(state, os.path.relpath(path, root)), 'wb') as f:
                f.write(content)
        with open(os.path.join(state, 'expect.json'), 'w') as f:
            json.dump({'cut': cut, 'of': len(ops), 'committed': committed}, f)
    print('%d operations in the trace, %d commits reported' %
          (len(ops), sum(op[0] == 'committed' for op in ops)))


def check(state):
    expect = json.load(open(os.path.join(state, 'expect.json')))
    problems = []
    status = open(os.path.join(state, 'game.status')).read().strip()
    if status != '0':
        problems.append('the game exited ' + status)
    errors = [l.strip() for l in open(os.path.join(state, 'game.log'), errors='replace') if '[error]' in l]
    if errors:
        problems.append('the game logged: ' + errors[0][:160])
    aside = glob.glob(os.path.join(state, '*.broken-*'))
    if aside:
        problems.append('moved aside: ' + os.path.basename(aside[0]))
    db = sqlite3.connect(os.path.join(state, 'quellix.db'))
    verdict = db.execute('PRAGMA integrity_check').fetchone()[0]
    if verdict != 'ok':
        problems.append('integrity check: ' + verdict)
    try:
        rows = dict(db.execute("SELECT key, value FROM key_values WHERE key = 'GENERATION' OR key LIKE 'KEY_%'"))
    except sqlite3.DatabaseError as e:
        rows = {}
        problems.append('key_values unreadable: %s' % e)
    generation = rows.get('GENERATION', 0)
    if generation < expect['committed']:
        problems.append('generation %d on disk, %d reported committed' % (generation, expect['committed']))
    if rows and set(rows.values()) != {generation}:
        problems.append('a mix of generations: %s' % sorted(set(rows.values()))[:5])
    if rows and len(rows) != 21:
        problems.append('%d keys' % len(rows))
    line = '%s cut %d/%d committed %d on disk %d' % (
        os.path.basename(state), expect['cut'], expect['of'], expect['committed'], generation)
    return line + ('; ' + '; '.join(problems) if problems else ''), not problems


def main(argv):
    if len(argv) >= 7 and argv[1] == 'states':
        make_states(argv[2], argv[3], argv[4], int(argv[5]), int(argv[6]), '--ignore-syncs' in argv[7:])
        return 0
    if len(argv) >= 3 and argv[1] == 'check':
        failed = 0
        for state in argv[2:]:
            line, ok = check(state)
            if not ok:
                failed += 1
                print('FAILED ' + line)
        print('%d states, %d failed' % (len(argv) - 2, failed))
        return 1 if failed else 0
    print(__doc__.split('\n\n')[1], file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
