#!/usr/bin/env python3
"""scripts/include-cost on a small tree of its own: the sources a header
reaches through other headers, a unity batch counted as one object, and the
limit that fails --dialog-kinds on a row file (and only on a row file)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "scripts", "include-cost")


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f"{what}: {got!r}, expected {want!r}")

    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(TOOL, os.path.join(root, "scripts", "include-cost"))
        inc = os.path.join(root, "korvansgameplay", "inc")
        src = os.path.join(root, "korvansgameplay", "src")
        write(f"{inc}/base/OrvansDialogKinds.h", "#pragma once\n")
        write(f"{inc}/base/OrvansDialogKinds_Wide.h", '#include "base/OrvansDialogKinds.h"\n')
        write(f"{inc}/base/OrvansDialogKinds_Narrow.h", '#include "base/OrvansDialogKinds.h"\n')
        # A window header that brings its row to every user of the header.
        write(f"{inc}/area/Window.h", '#include "base/OrvansDialogKinds_Wide.h"\n')
        write(f"{inc}/area/Aggregate.h", '#include "area/Window.h"\n')
        write(f"{src}/area/A.cpp", '#include "area/Aggregate.h"\n')
        write(f"{src}/area/B.cpp", '#  include "area/Window.h"\n')
        write(f"{src}/area/C.cpp", '#include "area/Window.h"\n#include "base/OrvansDialogKinds_Narrow.h"\n')
        write(f"{src}/area/D.cpp", "// names no kind\n")
        build = os.path.join(root, "build")
        # A and B share one unity batch: one object for two sources.
        batch = os.path.join(build, "Unity", "unity_area_0_cxx.cxx")
        write(batch, f'#include "{src}/area/A.cpp"\n#include "{src}/area/B.cpp"\n')
        flags = f"c++ -I{inc} -c"
        commands = [{"directory": build, "file": batch, "command": f"{flags} {batch} -o unity.o"}]
        for name in ("C", "D"):
            commands.append({"directory": build, "file": f"{src}/area/{name}.cpp",
                             "command": f"{flags} {src}/area/{name}.cpp -o {name}.o"})
        write(os.path.join(build, "compile_commands.json"), json.dumps(commands))
        tool = os.path.join(root, "scripts", "include-cost")

        def run(*args):
            return subprocess.run([sys.executable, tool, "--build", build, *args], capture_output=True, text=True)

        r = run("--dialog-kinds")
        expect("--dialog-kinds exit without a limit", r.returncode, 0)
        lines = r.stdout.splitlines()
        expect("the type's header", lines[0], "korvansgameplay/inc/base/OrvansDialogKinds.h: 3 sources, 2 objects")
        expect("the row a window header brings", lines[2], "korvansgameplay/inc/base/OrvansDialogKinds_Wide.h: 3 sources, 2 objects")
        expect("the row one source includes", lines[1], "korvansgameplay/inc/base/OrvansDialogKinds_Narrow.h: 1 sources, 1 objects")

        r = run("--dialog-kinds", "--limit", "2")
        expect("a row over the limit fails", r.returncode, 1)
        expect("the row marked", [l for l in r.stdout.splitlines() if l.endswith("over 2")],
               ["korvansgameplay/inc/base/OrvansDialogKinds_Wide.h: 3 sources, 2 objects  over 2"])
        expect("the message names the row", "OrvansDialogKinds_Wide.h" in r.stderr, True)
        expect("the type's header is not limited", "OrvansDialogKinds.h:" in r.stderr, False)

        r = run("--dialog-kinds", "--limit", "3")
        expect("every row at the limit passes", r.returncode, 0)

        r = run("--list", f"{inc}/area/Window.h")
        expect("a named header", r.stdout.splitlines(),
               ["korvansgameplay/inc/area/Window.h: 3 sources, 2 objects",
                "    korvansgameplay/src/area/A.cpp", "    korvansgameplay/src/area/B.cpp",
                "    korvansgameplay/src/area/C.cpp"])

        os.remove(os.path.join(build, "compile_commands.json"))
        r = run("--dialog-kinds", "--limit", "20")
        expect("no configured build fails", r.returncode != 0, True)

    for f in failures:
        print("FAILED:", f)
    if not failures:
        print("include-cost: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
