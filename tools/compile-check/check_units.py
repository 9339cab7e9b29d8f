#!/usr/bin/env python3
"""Runs compile units through the compiler's front end only, keeping what
passed: a unit whose compile command and preprocessed text are the same as
when it last passed is not checked again.

  check_units.py --build DIR [--only REGEX] [--jobs N] [--cache DIR] [--root DIR]
      the units the default target of the Ninja build in DIR compiles
  check_units.py --units FILE ...
      the units listed in FILE: a JSON list of {"file", "directory", "argv"}

The cache (default ~/.cache/korvans-compile-check, or KORVANS_CHECK_CACHE)
holds one empty file per unit that passed, named by a hash of the compiler,
the unit's command and the contents of every file its preprocessor read
(the source and each header, system headers included), with the source
folder (--root) written as one placeholder, so that a second checkout on the
same machine shares it. Which files a unit reads is what the compiler
reported (-MD) when the unit last passed, kept beside the markers; the
preprocessed text is the same as long as the command and every one of those
files are, and any change to what a unit includes is a change to one of
them. So a changed header re-checks exactly the units that include it, and
nothing is preprocessed to find that out; a unit that fails or warns is
never kept. Exits 1 when a unit does not compile, naming each and its first
lines.

The standard library's headers (and, for the test programs, the test
framework's) are parsed once per group of units that share the flags that
shape them, into a precompiled prefix that each unit of the group is checked
with (--prefix-min: only groups of at least that many units; 0 turns it
off). A unit still reads every header of the project through its own
include lines, so a missing project include still fails it; what the prefix
hides is a missing include of a standard header the prefix holds, as the
build's own precompiled headers do. The prefix's text and the headers it read
are part of each unit's key.

The front end alone never reaches the warnings the optimiser finds
(-Wmaybe-uninitialized, -Warray-bounds, -Wnull-dereference, ...), and the
sanitizers' instrumentation changes what the optimiser sees. With --base
COMMIT the check then compiles some units for real, with their whole command
(its optimisation level, the sanitizers' flags and -Werror among them; the
code goes to -S -o /dev/null): every unit whose source, or a file of the
source folder its preprocessor read, differs between COMMIT and the working
tree (git), and every unit whose path matches --slice. A compile that passed
is kept as the front end's are (its own key, its own -MD list), so a later
run or a second checkout compiles only what changed since. At most --limit
units are compiled in a run: first those whose own source changed, then one
reader of each changed header in turn; the rest are counted and named as not
compiled. A unit that fails or warns fails the check.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import resource
import shlex
import subprocess
import sys
import tempfile
import threading
import time


def units_of_build(build, only):
    # The objects the default target builds (the benchmarks' are not among them).
    commands = subprocess.run(['ninja', '-C', build, '-t', 'commands', 'all'], check=True,
                              capture_output=True, text=True).stdout
    wanted = set(re.findall(r' -o (\S+\.o)\b', commands))
    units = []
    for entry in json.load(open(os.path.join(build, 'compile_commands.json'))):
        argv = shlex.split(entry['command'])
        if '-o' not in argv or argv[argv.index('-o') + 1] not in wanted or not only.search(entry['file']):
            continue
        out = argv.index('-o')
        del argv[out:out + 2]
        # No precompiled header: a target that reuses another's has that
        # target's header text, whose includes its own folders may not reach.
        # It only adds includes, so each unit compiles without it too.
        keep = []
        for a in argv:
            if keep and keep[-1] == '-include' and a.endswith('cmake_pch.hxx'):
                keep.pop()
            elif a not in ('-c', '-Winvalid-pch'):
                keep.append(a)
        units.append({'file': entry['file'], 'directory': entry['directory'], 'argv': keep})
    return units


# The prefix's headers: the standard ones most of the project includes, and
# for a test program's units (those built with the test framework's threads
# flag) the framework and the file headers the tests use.
PREFIX_STANDARD = ['algorithm', 'array', 'cmath', 'cstddef', 'cstdint', 'cstdio', 'cstdlib', 'cstring',
                   'functional', 'iterator', 'limits', 'map', 'memory', 'optional', 'set', 'string',
                   'string_view', 'utility', 'vector', 'atomic', 'filesystem', 'mutex', 'new', 'type_traits']
PREFIX_TESTS = PREFIX_STANDARD + ['fstream', 'gtest/gtest.h']
TEST_FRAMEWORK_FLAG = '-DGTEST_HAS_PTHREAD=1'


def prefix_flags(argv):
    """The flags of a unit that shape a precompiled prefix of standard
    headers: the compiler, the language, code generation, optimisation,
    debugging and warning options, and the macros the standard and test
    framework headers read (the project's own macros they never read)."""
    flags = [argv[0]]
    for a in argv[1:]:
        if a.startswith(('-std', '-f', '-O', '-g', '-m', '-U', '-W')):
            flags.append(a)
        elif a.startswith('-D') and (a.startswith(('-D_', '-DNDEBUG')) or 'GTEST' in a or 'GMOCK' in a):
            flags.append(a)
    return flags


def prefix_text(flags):
    headers = PREFIX_TESTS if TEST_FRAMEWORK_FLAG in flags else PREFIX_STANDARD
    return ''.join('#include <%s>\n' % h for h in headers)


class Prefixes:
    """The precompiled prefix of each group of units, made when a unit of the
    group is first checked and kept in the folder for later runs while its
    text, flags and headers are the same."""

    def __init__(self, folder, root, hasher, identities):
        self.folder = folder
        self.root = root
        self.hasher = hasher
        self.identities = identities
        self.lock = threading.Lock()
        self.locks = {}
        self.made = {}

    @staticmethod
    def group(flags):
        return hashlib.sha256('\0'.join(flags + [prefix_text(flags)]).encode()).hexdigest()[:16]

    def header(self, flags):
        return os.path.join(self.folder, self.group(flags), 'prefix.h')

    def write_header(self, flags):
        """The prefix's header, written when it is not there (its text is one
        of the files of every key of its units, so it is written before a
        unit is looked up; making the precompiled form waits for a unit to
        check)."""
        header = self.header(flags)
        text = prefix_text(flags)
        with self.lock:
            try:
                with open(header) as f:
                    if f.read() == text:
                        return header
            except OSError:
                pass
            keep(header, text)
        return header

    def files(self, flags):
        """The files the prefix read (placeholders for the source folder),
        making it first when needed; None when it cannot be made."""
        group = self.group(flags)
        with self.lock:
            lock = self.locks.setdefault(group, threading.Lock())
        with lock:
            if group in self.made:
                return self.made[group]
            self.made[group] = self.make(flags)
            return self.made[group]

    def stamp_of(self, flags, files):
        digest = hashlib.sha256(compiler_identity(flags[0], self.identities).encode())
        for a in flags[1:]:
            digest.update(b'\0' + a.encode())
        for name in files:
            content = self.hasher.of(real_path(name, self.root))
            if content is None:
                return None
            digest.update(b'\0' + name.encode() + b'\0' + content.encode())
        return digest.hexdigest()

    def make(self, flags):
        header = self.header(flags)
        folder = os.path.dirname(header)
        stamp = os.path.join(folder, 'prefix.stamp')
        try:
            with open(stamp) as f:
                kept = json.load(f)
            if (os.path.exists(header + '.gch') and isinstance(kept, dict) and
                    kept.get('stamp') == self.stamp_of(flags, kept.get('files', []))):
                return kept['files']
        except (OSError, ValueError):
            pass
        os.makedirs(folder, exist_ok=True)
        depfile = os.path.join(folder, 'prefix.d')
        run = subprocess.run(flags + ['-x', 'c++-header', header, '-o', header + '.gch', '-MD', '-MF', depfile],
                             cwd=folder, capture_output=True, text=True)
        if run.returncode != 0:
            print('compile-check: the prefix %s could not be made, its units are checked without it:\n%s' %
                  (header, '\n'.join(run.stderr.splitlines()[:10])), flush=True)
            return None
        files = read_dependencies(depfile, self.root)
        keep(stamp, json.dumps({'stamp': self.stamp_of(flags, files), 'files': files}))
        return files


def compiler_identity(compiler, cache):
    if compiler not in cache:
        run = subprocess.run([compiler, '--version'], capture_output=True, text=True)
        cache[compiler] = compiler + '\n' + run.stdout
    return cache[compiler]


def normal_path(path, root):
    """A file the compiler read, with the source folder as a placeholder."""
    path = os.path.normpath(path)
    if root and (path == root or path.startswith(root + os.sep)):
        return '<source>' + path[len(root):]
    return path


def real_path(path, root):
    return root + path[len('<source>'):] if path.startswith('<source>') else path


class Hasher:
    """The SHA-256 of each file's contents, each file read once a run. The
    source folder's name in a file (a unity batch includes its sources by
    their full paths) is the placeholder, as in the command."""

    def __init__(self, root):
        self.known = {}
        self.lock = threading.Lock()
        self.root = root.encode() if root else b''

    def of(self, path):
        with self.lock:
            if path in self.known:
                return self.known[path]
        try:
            with open(path, 'rb') as f:
                data = f.read()
            if self.root:
                data = data.replace(self.root, b'<source>')
            digest = hashlib.sha256(data).hexdigest()
        except OSError:
            digest = None
        with self.lock:
            self.known[path] = digest
        return digest


def command_key(unit, root, identities):
    """The hash of the compiler, the unit's folder and its command."""
    argv = unit['argv']
    digest = hashlib.sha256()
    placeholder = b'<source>'
    root_bytes = root.encode() if root else b''
    def normal(data):
        return data.replace(root_bytes, placeholder) if root_bytes else data
    digest.update(normal(compiler_identity(argv[0], identities).encode()))
    digest.update(b'\0')
    digest.update(normal(os.path.relpath(unit['directory'], root).encode() if root else unit['directory'].encode()))
    digest.update(b'\0')
    for a in argv[1:]:
        digest.update(normal(a.encode()))
        digest.update(b'\0')
    return digest.hexdigest()


def unit_key(command, files, root, hasher):
    """The hash of the command and the contents of every file read, or None
    when one of them cannot be read (the unit is then checked)."""
    digest = hashlib.sha256(command.encode())
    for name in sorted(files):
        content = hasher.of(real_path(name, root))
        if content is None:
            return None
        digest.update(b'\0' + name.encode() + b'\0' + content.encode())
    return digest.hexdigest()


def without_dependency_output(argv):
    """The command without the build's own dependency file options."""
    out, skip = [], False
    for a in argv:
        if skip:
            skip = False
        elif a in ('-MT', '-MF', '-MQ'):
            skip = True
        elif a not in ('-MD', '-MMD'):
            out.append(a)
    return out


def read_dependencies(path, root):
    """The files a -MD dependency file names, placeholders for the source folder."""
    with open(path) as f:
        text = f.read().replace('\\\n', ' ')
    _, _, names = text.partition(':')
    return sorted({normal_path(n, root) for n in names.split()})


def keep(path, text):
    """Writes a cache file under a temporary name and renames it into place."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = '%s.%d.%d' % (path, os.getpid(), threading.get_ident())
    with open(temporary, 'w') as f:
        f.write(text)
    os.replace(temporary, path)


def changed_since(base, root):
    """The files of the source folder (placeholders) that differ between the
    commit and the working tree, new files not yet committed among them; None
    when the folder is not a git checkout or does not hold the commit."""
    def git(*argv):
        run = subprocess.run(['git', '-C', root] + list(argv), capture_output=True, text=True)
        return run.stdout.splitlines() if run.returncode == 0 else None
    if git('rev-parse', '--verify', '--quiet', base + '^{commit}') is None:
        return None
    diff = git('diff', '--name-only', '--no-renames', base)
    new = git('ls-files', '--others', '--exclude-standard')
    if diff is None or new is None:
        return None
    return {normal_path(os.path.join(root, name), root) for name in diff + new}


def real_compile_order(units, read, changed, slice_pattern, root):
    """The units to compile for real, in the order the limit takes them:
    those whose own source changed, then one reader of each changed file in
    turn (so that each changed header has one before any has two), then the
    slice."""
    own, readers, sliced = [], {}, []
    for unit in units:
        name = normal_path(unit['file'], root)
        files = read.get(id(unit)) or []
        if name in changed or any(f in changed and f.endswith('.cpp') for f in files):
            # A unity batch's own sources are its own too.
            own.append(unit)
            continue
        hit = sorted(f for f in files if f in changed)
        if hit:
            for f in hit:
                readers.setdefault(f, []).append(unit)
        elif slice_pattern and slice_pattern.search(os.path.relpath(unit['file'], root) if root else unit['file']):
            sliced.append(unit)
    order, seen = [], set()
    def take(unit):
        if id(unit) not in seen:
            seen.add(id(unit))
            order.append(unit)
    for unit in sorted(own, key=lambda u: u['file']):
        take(unit)
    queues = [sorted(readers[f], key=lambda u: u['file']) for f in sorted(readers)]
    while any(queues):
        for queue in queues:
            if queue:
                take(queue.pop(0))
    for unit in sorted(sliced, key=lambda u: u['file']):
        take(unit)
    return order


def children_cpu():
    """The CPU seconds (user + sys) of the compiles this run has waited for."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def compile_for_real(args, units, read, root, check):
    """Compiles the changed units and the slice with their whole commands
    (see the head of this file); the failed units."""
    changed = set()
    if args.base:
        found = changed_since(args.base, root or os.getcwd())
        if found is None:
            print('compile-check: the base %s is not a commit of this checkout: only the slice is compiled' %
                  args.base, flush=True)
        else:
            changed = found
    slice_pattern = re.compile(args.slice) if args.slice else None
    units = [u for u in units if read.get(id(u)) is not None]
    order = real_compile_order(units, read, changed, slice_pattern, root)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        passed_before = list(pool.map(lambda u: check(u, compile_for_real=True, lookup_only=True)[3], order))
    wanted = [u for u, kept in zip(order, passed_before) if not kept]
    cpu = children_cpu()
    over = wanted[args.limit:] if args.limit >= 0 else []
    wanted = wanted[:args.limit] if args.limit >= 0 else wanted
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, rc, err, kept, files in pool.map(lambda u: check(u, compile_for_real=True), wanted):
            if rc != 0:
                failed.append(name)
            if rc != 0 or err.strip():
                print(("FAILED (compiled): " if rc != 0 else "warned (compiled): ") + os.path.relpath(name),
                      flush=True)
                print('\n'.join(err.splitlines()[:20]))
    print('compile-check: compiled for real (the optimiser\'s warnings): %d units read a file changed since %s or are '
          'in the slice, %d compiled, %d skipped (unchanged since they passed), %d over the limit of %d, %d failed '
          '(%.0f s of CPU)' %
          (len(order), args.base or '(no base)', len(wanted), len(order) - len(wanted) - len(over), len(over),
           args.limit, len(failed), children_cpu() - cpu), flush=True)
    if over:
        print('compile-check: not compiled for real (over the limit; the whole build sees them): %s%s' %
              (' '.join(os.path.relpath(u['file']) for u in over[:10]), ' ...' if len(over) > 10 else ''))
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build')
    parser.add_argument('--units')
    parser.add_argument('--only', default='')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    parser.add_argument('--cache', default=os.environ.get('KORVANS_CHECK_CACHE') or
                        os.path.join(os.path.expanduser('~'), '.cache', 'korvans-compile-check'))
    parser.add_argument('--root', default='')
    parser.add_argument('--prefix-min', type=int, default=8)
    parser.add_argument('--prefix-folder')
    parser.add_argument('--base', default='', help='compile for real the units whose files changed since this commit')
    parser.add_argument('--slice', default='', help='and the units whose path (from --root) matches this regular expression')
    parser.add_argument('--limit', type=int, default=100, help='at most this many compiles for real in a run')
    args = parser.parse_args()
    only = re.compile(args.only)
    if args.build:
        units = units_of_build(args.build, re.compile(''))
    elif args.units:
        units = json.load(open(args.units))
    else:
        parser.error('--build or --units')
    # A group's size is counted over every unit, so that a unit is checked
    # the same way (and keeps its key) whatever --only picks.
    sizes = {}
    for unit in units:
        unit['prefix'] = prefix_flags(unit['argv'])
        group = Prefixes.group(unit['prefix'])
        sizes[group] = sizes.get(group, 0) + 1
    for unit in units:
        if args.prefix_min <= 0 or sizes[Prefixes.group(unit['prefix'])] < args.prefix_min:
            unit['prefix'] = None
    units = [u for u in units if only.search(u['file'])]
    if not units:
        sys.exit('compile-check: no compile command found')
    root = os.path.realpath(args.root) if args.root else ''
    os.makedirs(args.cache, exist_ok=True)
    identities = {}

    hasher = Hasher(root)
    manifests = os.path.join(args.cache, 'files-read')
    prefixes = Prefixes(os.path.realpath(args.prefix_folder or os.path.join(
        args.build or os.path.dirname(os.path.abspath(args.units)), 'compile-check-prefix')), root, hasher, identities)

    def check(unit, compile_for_real=False, lookup_only=False):
        """(file, returncode, stderr, skipped, files read). For real: the
        unit's own command (no prefix) to -S -o /dev/null, under a key of its
        own; lookup_only answers whether it passed before, compiling nothing."""
        prefix_files = None
        if compile_for_real:
            unit = dict(unit, prefix=None, argv=unit['argv'] + ['-S'])
        if unit['prefix']:
            # The prefix's header comes first; its text and its headers are
            # files of the unit's key.
            header = prefixes.write_header(unit['prefix'])
            unit = dict(unit, argv=[unit['argv'][0], '-include', header] + unit['argv'][1:])
            prefix_files = [normal_path(header, root)]
        command = command_key(unit, root, identities)
        manifest = os.path.join(manifests, command[:2], command)
        try:
            with open(manifest) as f:
                files = json.load(f)
        except (OSError, ValueError):
            files = None
        key = unit_key(command, files, root, hasher) if isinstance(files, list) else None
        marker = os.path.join(args.cache, key[:2], key) if key else None
        if marker and os.path.exists(marker):
            if not lookup_only:
                os.utime(marker)  # kept while it is used
                os.utime(manifest)
            return unit['file'], 0, '', True, files
        if lookup_only:
            return unit['file'], 0, '', False, files
        if prefix_files is not None:
            made = prefixes.files(unit['prefix'])
            if made is None:
                unit = dict(unit, argv=[unit['argv'][0]] + unit['argv'][3:])
                prefix_files = None
                command = command_key(unit, root, identities)
                manifest = os.path.join(manifests, command[:2], command)
            else:
                prefix_files = sorted(set(prefix_files + made))
        with tempfile.TemporaryDirectory(prefix='compile-check-') as scratch:
            depfile = os.path.join(scratch, 'unit.d')
            mode = ['-o', os.devnull] if compile_for_real else ['-fsyntax-only']
            run = subprocess.run(without_dependency_output(unit['argv']) + mode + ['-MD', '-MF', depfile],
                                 cwd=unit['directory'], capture_output=True, text=True)
            if run.returncode == 0 and not run.stderr.strip():
                try:
                    files = read_dependencies(depfile, root)
                except OSError:
                    files = None
                if files and prefix_files:
                    files = sorted(set(files + prefix_files))
                key = unit_key(command, files, root, hasher) if files else None
                if key:
                    keep(manifest, json.dumps(files))
                    keep(os.path.join(args.cache, key[:2], key), '')
        return unit['file'], run.returncode, run.stderr, False, files

    failed, skipped = [], 0
    read = {}
    cpu = children_cpu()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for unit, (name, rc, err, kept, files) in zip(units, pool.map(check, units)):
            skipped += kept
            read[id(unit)] = files if isinstance(files, list) else None
            if rc != 0:
                failed.append(name)
            if rc != 0 or err.strip():
                print(("FAILED: " if rc != 0 else "warned: ") + os.path.relpath(name), flush=True)
                print('\n'.join(err.splitlines()[:20]))
    summary = ('compile-check: %d units, %d checked, %d skipped (unchanged since they passed), %d failed '
               '(%.0f s of CPU)' % (len(units), len(units) - skipped, skipped, len(failed), children_cpu() - cpu))
    if args.base or args.slice:
        print(summary, flush=True)
        real_failed = compile_for_real(args, units, read, root, check)
        summary = None
        failed += real_failed
    # Markers not used for 30 days go.
    limit = time.time() - 30 * 86400
    for folder, _, files in os.walk(args.cache):
        for f in files:
            path = os.path.join(folder, f)
            try:
                if os.path.getmtime(path) < limit:
                    os.remove(path)
            except OSError:
                pass
    if summary:
        print(summary)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
