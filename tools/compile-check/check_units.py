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
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build')
    parser.add_argument('--units')
    parser.add_argument('--only', default='')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    parser.add_argument('--cache', default=os.environ.get('KORVANS_CHECK_CACHE') or
                        os.path.join(os.path.expanduser('~'), '.cache', 'korvans-compile-check'))
    parser.add_argument('--root', default='')
    args = parser.parse_args()
    only = re.compile(args.only)
    if args.build:
        units = units_of_build(args.build, only)
    elif args.units:
        units = [u for u in json.load(open(args.units)) if only.search(u['file'])]
    else:
        parser.error('--build or --units')
    if not units:
        sys.exit('compile-check: no compile command found')
    root = os.path.realpath(args.root) if args.root else ''
    os.makedirs(args.cache, exist_ok=True)
    identities = {}

    hasher = Hasher(root)
    manifests = os.path.join(args.cache, 'files-read')

    def check(unit):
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
            os.utime(marker)  # kept while it is used
            os.utime(manifest)
            return unit['file'], 0, '', True
        with tempfile.TemporaryDirectory(prefix='compile-check-') as scratch:
            depfile = os.path.join(scratch, 'unit.d')
            run = subprocess.run(without_dependency_output(unit['argv']) + ['-fsyntax-only', '-MD', '-MF', depfile],
                                 cwd=unit['directory'], capture_output=True, text=True)
            if run.returncode == 0 and not run.stderr.strip():
                try:
                    files = read_dependencies(depfile, root)
                except OSError:
                    files = None
                key = unit_key(command, files, root, hasher) if files else None
                if key:
                    keep(manifest, json.dumps(files))
                    keep(os.path.join(args.cache, key[:2], key), '')
        return unit['file'], run.returncode, run.stderr, False

    failed, skipped = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, rc, err, kept in pool.map(check, units):
            skipped += kept
            if rc != 0:
                failed.append(name)
            if rc != 0 or err.strip():
                print(("FAILED: " if rc != 0 else "warned: ") + os.path.relpath(name), flush=True)
                print('\n'.join(err.splitlines()[:20]))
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
    print('compile-check: %d units, %d checked, %d skipped (unchanged since they passed), %d failed' %
          (len(units), len(units) - skipped, skipped, len(failed)))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
