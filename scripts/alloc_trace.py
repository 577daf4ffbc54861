#!/usr/bin/env python3
"""Reads an allocation trace (NERIVO_ALLOC_TRACE=FILE of the play benchmarks) and says where the
counted frames allocate: the functions named (addr2line), the stacks grouped by their first
DEPTH frames below the allocator, the call sites sorted by how many frames they touch.

    scripts/alloc_trace.py TRACE [--depth N] [--all] [--root DIR] [--skip REGEX]

Spans marked "-" (frames the figures leave out, such as a death) are skipped unless --all.
Module paths in the trace are relative to the folder the benchmark ran in (--root, default the
current one) and must be the binaries that wrote the trace (a rebuilt one names the wrong
functions). --skip drops the stacks any of whose functions match REGEX (other work) and
prints how many frames would then be left allocating.
"""
import argparse
import collections
import os
import re
import signal
import subprocess
import sys

# Frames of the allocator itself, above the code that asked.
ALLOCATOR = re.compile(r"^(operator new|std::__new_allocator|__gnu_cxx::new_allocator|"
                       r"std::allocator|std::allocator_traits|malloc|calloc|realloc)")


def read_spans(path):
    spans, stack = [], []
    span = None
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line == "#":
                span = {"stacks": [], "left_out": False}
                spans.append(span)
            elif line == "-":
                if span is not None:
                    span["left_out"] = True
            elif line == "":
                if stack and span is not None:
                    span["stacks"].append(stack)
                stack = []
            else:
                module, _, offset = line.rpartition("+")
                stack.append((module, offset))
    return spans


def name_functions(spans, root):
    wanted = collections.defaultdict(set)
    for span in spans:
        for stack in span["stacks"]:
            for module, offset in stack:
                wanted[module].add(offset)
    names = {}
    for module, offsets in wanted.items():
        offsets = sorted(offsets)
        path = module if os.path.isabs(module) else os.path.join(root, module)
        try:
            out = subprocess.run(["addr2line", "-f", "-C", "-e", path] + offsets,
                                 capture_output=True, text=True, check=False).stdout.split("\n")
        except OSError:
            out = []
        for i, offset in enumerate(offsets):
            name = out[2 * i] if 2 * i < len(out) else "??"
            if name == "??":
                name = os.path.basename(module) + "+" + offset
            names[(module, offset)] = name
    return names


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("trace")
    ap.add_argument("--depth", type=int, default=6)
    ap.add_argument("--all", action="store_true", help="spans the figures leave out too")
    ap.add_argument("--root", default=".")
    ap.add_argument("--skip", default=None)
    args = ap.parse_args()

    spans = read_spans(args.trace)
    counted = [s for s in spans if args.all or not s["left_out"]]
    names = name_functions(counted, args.root)
    skip = re.compile(args.skip) if args.skip else None

    sites = collections.Counter()
    site_frames = collections.Counter()
    left_allocating = 0
    for span in counted:
        seen = set()
        kept = False
        for stack in span["stacks"]:
            functions = [names[f] for f in stack]
            if skip and any(skip.search(fn) for fn in functions):
                continue
            kept = True
            while len(functions) > 1 and ALLOCATOR.match(functions[0]):
                functions.pop(0)
            key = tuple(fn[:110] for fn in functions[:args.depth])
            sites[key] += 1
            seen.add(key)
        for key in seen:
            site_frames[key] += 1
        left_allocating += kept

    allocating = sum(1 for s in counted if s["stacks"])
    print(f"{len(counted)} spans ({len(spans) - len(counted)} left out), {allocating} allocate",
          end="")
    if skip:
        print(f"; without the skipped stacks {left_allocating} allocate", end="")
    print()
    for key, frames in site_frames.most_common():
        print(f"{frames} frames, {sites[key]} allocations:")
        for fn in key:
            print("    " + fn)
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head
    sys.exit(main())
