#!/usr/bin/env python3
"""The compile check's cache on a small tree of its own: a second run skips
what passed, a changed header re-checks exactly the units that include it
(directly or through another header, or since a change of their own),
a broken one fails (and is not kept), and a second checkout of the same
tree at another path shares the cache; the units compiled for real (the
optimiser's warnings) are those that read a file changed since a commit,
and a fixed slice, at most a limit of them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, 'check_units.py')
COMPILER = os.environ.get('CXX', 'c++')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def tree(root, flags=()):
    write(os.path.join(root, 'inc', 'deep.h'), 'inline int Deep() { return 0; }\n')
    write(os.path.join(root, 'inc', 'one.h'), '#include "deep.h"\ninline int One() { return 1 + Deep(); }\n')
    write(os.path.join(root, 'inc', 'two.h'), 'inline int Two() { return 2; }\n')
    write(os.path.join(root, 'src', 'a.cpp'), '#include "one.h"\nint A() { return One(); }\n')
    write(os.path.join(root, 'src', 'b.cpp'), '#include "two.h"\nint B() { return Two(); }\n')
    write(os.path.join(root, 'src', 'c.cpp'), '#include "one.h"\n#include "two.h"\nint C() { return One() + Two(); }\n')
    # A generated batch that includes a source by its full path, as a unity
    # batch does: the same text in every checkout but for the folder's name.
    write(os.path.join(root, 'build', 'batch.cxx'), '#include "%s"\n' % os.path.join(root, 'src', 'd.cpp'))
    write(os.path.join(root, 'src', 'd.cpp'), 'int D() { return 4; }\n')
    units = [{'file': f, 'directory': os.path.join(root, 'build'),
              'argv': [COMPILER, '-std=c++20', '-Wall', '-Werror'] + list(flags) + ['-I' + os.path.join(root, 'inc'), f]}
             for f in [os.path.join(root, 'src', n) for n in ('a.cpp', 'b.cpp', 'c.cpp')] +
             [os.path.join(root, 'build', 'batch.cxx')]]
    os.makedirs(os.path.join(root, 'build'), exist_ok=True)
    write(os.path.join(root, 'units.json'), json.dumps(units))


def run(root, cache, *extra):
    p = subprocess.run([sys.executable, CHECK, '--units', os.path.join(root, 'units.json'), '--cache', cache,
                        '--root', root, '--jobs', '2'] + list(extra), capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def expect(condition, what, output):
    if not condition:
        print('FAILED: ' + what + '\n' + output)
        sys.exit(1)


def prefix_cases(scratch):
    """The units checked with the precompiled prefix of standard headers: it
    is made once, kept between runs and checkouts, and every project header
    is still read through the unit's own include lines."""
    first, second, cache = (os.path.join(scratch, n) for n in ('prefix-first', 'prefix-second', 'prefix-cache'))
    tree(first)
    rc, out = run(first, cache, '--prefix-min', '1')
    gch = [os.path.join(d, f) for d, _, fs in os.walk(os.path.join(first, 'compile-check-prefix')) for f in fs
           if f.endswith('.gch')]
    expect(rc == 0 and '4 units, 4 checked, 0 skipped' in out and len(gch) == 1,
           'the units of one group are checked with one precompiled prefix', out)
    made = os.path.getmtime(gch[0])
    rc, out = run(first, cache, '--prefix-min', '1')
    expect(rc == 0 and '0 checked, 4 skipped' in out, 'a second run with the prefix skips them all', out)
    # Without the prefix the command is another one: each unit is checked.
    rc, out = run(first, cache)
    expect(rc == 0 and '4 checked' in out, 'a unit checked without the prefix has a key of its own', out)
    tree(second)
    rc, out = run(second, cache, '--prefix-min', '1')
    expect(rc == 0 and '0 checked, 4 skipped' in out, 'a second checkout shares the keys made with the prefix', out)
    # A project header is not in the prefix: a broken one fails its units,
    # and a unit that uses it without including it fails.
    write(os.path.join(first, 'inc', 'two.h'), 'inline int Two() { return 2 }\n')
    rc, out = run(first, cache, '--prefix-min', '1')
    expect(rc == 1 and 'b.cpp' in out and 'c.cpp' in out and '2 failed' in out,
           'a broken project header fails its units with the prefix too', out)
    write(os.path.join(first, 'inc', 'two.h'), 'inline int Two() { return 2; }\n')
    write(os.path.join(first, 'src', 'b.cpp'), '#include <vector>\nint B() { return Two(); }\n')
    rc, out = run(first, cache, '--prefix-min', '1')
    expect(rc == 1 and 'b.cpp' in out and '1 failed' in out, 'a missing project include still fails', out)
    expect(os.path.getmtime(gch[0]) == made, 'the kept prefix is used again, not made anew', out)


def git(root, *argv):
    subprocess.run(['git', '-C', root, '-c', 'user.name=check', '-c', 'user.email=check@localhost'] + list(argv),
                   check=True, capture_output=True)


def real_compile_cases(scratch):
    """The units compiled for real: a read of an uninitialised value, which
    the front end never sees, fails the unit that makes it once its source
    changed since the base commit; a changed header compiles its readers;
    what passed is not compiled again; the limit takes the unit whose own
    source changed first; the slice is compiled with no change at all."""
    first, second, cache = (os.path.join(scratch, n) for n in ('real-first', 'real-second', 'real-cache'))
    # The sanitizer build's own flags: the optimiser's -O1 and both sanitizers.
    flags = ('-O1', '-fsanitize=address,undefined', '-fno-sanitize-recover=undefined')
    tree(first, flags)
    write(os.path.join(first, '.gitignore'), 'units.json\nbuild/\ncompile-check-prefix/\n')
    git(first, 'init', '-q')
    git(first, 'add', '.')
    git(first, 'commit', '-q', '-m', 'base')

    def real(*extra, root=first):
        return run(root, cache, '--base', 'HEAD', *extra)

    rc, out = real()
    expect(rc == 0 and '0 units read a file changed since HEAD or are in the slice, 0 compiled' in out,
           'nothing changed since the base: nothing is compiled for real', out)
    planted = '#include "two.h"\nint B(int n) { int x; if (n > 0) x = n; return x + Two(); }\n'
    write(os.path.join(first, 'src', 'b.cpp'), planted)
    rc, out = run(first, cache)
    expect(rc == 0 and '1 checked, 3 skipped' in out, 'the front end alone does not see the uninitialised read', out)
    for _ in range(2):
        rc, out = real()
        expect(rc == 1 and 'FAILED (compiled): ' in out and 'b.cpp' in out and 'maybe-uninitialized' in out and
               '1 units read a file changed since HEAD' in out and '1 compiled' in out and '1 failed' in out,
               'the planted uninitialised read fails its unit, every run until it is mended', out)
    write(os.path.join(first, 'src', 'b.cpp'), '#include "two.h"\nint B(int n) { int x = 0; if (n > 0) x = n; return x + Two(); }\n')
    rc, out = real()
    expect(rc == 0 and '1 compiled' in out and '0 failed' in out, 'the mended unit passes', out)
    rc, out = real()
    expect(rc == 0 and '0 compiled, 1 skipped' in out, 'a unit that passed is not compiled again', out)
    # The same read planted in a header: the units that read it.
    write(os.path.join(first, 'inc', 'two.h'),
          'extern int gTwo;\ninline int Two() { int x; if (gTwo > 0) x = gTwo; return x; }\n')
    rc, out = real()
    expect(rc == 1 and '2 units read a file changed' in out and 'c.cpp' in out and '2 failed' in out and
           'a.cpp' not in out, 'a header changed since the base compiles its readers', out)
    write(os.path.join(first, 'inc', 'two.h'), 'inline int Two() { return 22; }\n')
    write(os.path.join(first, 'inc', 'deep.h'), 'inline int Deep() { return 55; }\n')
    rc, out = real('--limit', '2')
    # b.cpp's own source changed; then one reader of each header in turn:
    # a.cpp for deep.h (read through one.h), then c.cpp, over the limit.
    left = out.split('over the limit;')[-1]
    expect(rc == 0 and '3 units read a file changed' in out and '2 compiled, 0 skipped' in out and
           '1 over the limit of 2' in out and 'c.cpp' in left and 'a.cpp' not in left and 'b.cpp' not in left,
           'the limit takes the changed source first, then one reader of each header', out)
    rc, out = real()
    expect(rc == 0 and '3 units read a file changed' in out and '1 compiled, 2 skipped' in out,
           'the next run compiles what the limit left', out)
    # A second checkout of the same text: everything compiled is skipped.
    tree(second, flags)
    for name in ('src/b.cpp', 'inc/two.h', 'inc/deep.h'):
        shutil.copy(os.path.join(first, name), os.path.join(second, name))
    rc, out = run(second, cache, '--slice', '^src/', '--base', '')
    expect(rc == 0 and '3 units read a file changed since (no base) or are in the slice, 0 compiled, 3 skipped' in out,
           'a second checkout skips what the first compiled for real', out)
    rc, out = run(first, cache, '--base', 'no-such-commit', '--slice', '^build/')
    expect(rc == 0 and 'is not a commit of this checkout: only the slice is compiled' in out and
           '1 units read' in out and '1 compiled' in out, 'an unknown base leaves the slice, compiled with no change', out)


def main():
    scratch = tempfile.mkdtemp(prefix='compile-check-cache-')
    try:
        first, second, cache = (os.path.join(scratch, n) for n in ('first', 'second', 'cache'))
        tree(first)
        rc, out = run(first, cache)
        expect(rc == 0 and '4 units, 4 checked, 0 skipped' in out, 'the first run checks every unit', out)
        rc, out = run(first, cache)
        expect(rc == 0 and '4 checked' not in out and '0 checked, 4 skipped' in out, 'a second run skips them all', out)
        # Another checkout of the same text at another path: the same keys.
        tree(second)
        rc, out = run(second, cache)
        expect(rc == 0 and '0 checked, 4 skipped' in out, 'a second checkout shares the cache, its batch naming its own folder too', out)
        # A changed header: exactly its two units again.
        write(os.path.join(first, 'inc', 'one.h'), '#include "deep.h"\ninline int One() { return 11 + Deep(); }\n')
        rc, out = run(first, cache)
        expect(rc == 0 and '2 checked, 2 skipped' in out, 'a changed header re-checks the units that include it', out)
        # A header reached through another one: the same two units.
        write(os.path.join(first, 'inc', 'deep.h'), 'inline int Deep() { return 5; }\n')
        rc, out = run(first, cache)
        expect(rc == 0 and '2 checked, 2 skipped' in out, 'a header included through another re-checks its units', out)
        # A unit that now includes another header reads a changed source.
        write(os.path.join(first, 'src', 'b.cpp'), '#include "two.h"\n#include "three.h"\nint B() { return Two() + Three(); }\n')
        write(os.path.join(first, 'inc', 'three.h'), 'inline int Three() { return 3; }\n')
        rc, out = run(first, cache)
        expect(rc == 0 and '1 checked, 3 skipped' in out, 'a unit that includes more is checked again', out)
        write(os.path.join(first, 'inc', 'three.h'), 'inline int Three() { return 3 }\n')
        rc, out = run(first, cache)
        expect(rc == 1 and 'b.cpp' in out and '1 failed' in out, 'the newly included header is one of its files', out)
        write(os.path.join(first, 'inc', 'three.h'), 'inline int Three() { return 3; }\n')
        # A broken header fails its units, every run, until it is mended.
        write(os.path.join(first, 'inc', 'two.h'), 'inline int Two() { return 2 }\n')
        for _ in range(2):
            rc, out = run(first, cache)
            expect(rc == 1 and 'FAILED: ' in out and 'b.cpp' in out and 'c.cpp' in out and 'a.cpp' not in out and
                   '2 failed' in out, 'a broken header fails the units that include it', out)
        write(os.path.join(first, 'inc', 'two.h'), 'inline int Two() { return 2; }\n')
        rc, out = run(first, cache)
        expect(rc == 0 and '0 checked, 4 skipped' in out, 'the mended header is the text that passed before', out)
        # A changed flag is another command: checked again.
        units = json.load(open(os.path.join(first, 'units.json')))
        units[0]['argv'].insert(1, '-DEXTRA=1')
        write(os.path.join(first, 'units.json'), json.dumps(units))
        rc, out = run(first, cache)
        expect(rc == 0 and '1 checked, 3 skipped' in out, 'a changed command re-checks its unit', out)
        prefix_cases(scratch)
        real_compile_cases(scratch)
        print('1 passed, 0 failed')
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == '__main__':
    main()
