#!/usr/bin/env python3
"""Lists the functions of a wasm module that can be on the stack when one of its waits
(the imports that suspend with Asyncify) is reached, as Asyncify's add-list takes them
(names between commas): with indirect calls ignored by Asyncify, only these and the
functions that call a wait directly are rewritten, which keeps the page's wasm small.

The call graph is the module's own: its direct calls, and for each indirect call made by
the program's own code (or by std::function, which calls the program's functions back)
every function of the program's own in the table with the type it calls (wasm checks
that type at every indirect call). The C and C++ libraries' indirect calls (their
streams' and locales' virtual functions, FILE's hooks) are taken to stay inside the
libraries, and their functions never to wait: that is what keeps the list short. A
wait reached in a way the list misses stops the page in the browser test's build
(QUILTORA_WEB_WAIT_CHECKS: Asyncify's checks in every function it does not rewrite).

Reads the text form that wasm-dis prints of a module that kept its function names
(linked with --profiling-funcs, optimised as the real link is, without Asyncify).

Usage: web_wait_callers.py MODULE.wat WAIT [WAIT...] [--out FILE]
       web_wait_callers.py --check LIST MODULE.wat   (every listed name is a function there)
A WAIT ending in * stands for every import whose name starts so."""

import argparse
import re
import sys



def unescape(name):
    # wasm-dis writes the characters a name may not hold as \hh.
    return re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r"\(param(?: \$\S+)?((?: [if](?:32|64)| v128| externref| funcref)+)\)", text)
    results = re.findall(r"\(result((?: [if](?:32|64)| v128| externref| funcref)+)\)", text)
    return (" ".join(p.strip() for p in params), " ".join(r.strip() for r in results))


def read_module(path):
    types = {}      # type name -> signature
    funcs = {}      # function name -> signature (imports too)
    imports = set()
    calls = {}      # function name -> set of callees
    indirect = {}   # function name -> set of signatures it calls indirectly
    table = []      # function names in the table
    current = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith(" (type "):
                m = re.match(r" \(type \$(\S+) \(func(.*)\)\)\s*$", line)
                if m:
                    types[m.group(1)] = signature(m.group(2))
                continue
            if line.startswith(" (import "):
                m = re.search(r"\(func \$(\S+)(.*)\)\)\s*$", line)
                if m:
                    name = unescape(m.group(1))
                    imports.add(name)
                    funcs[name] = signature(m.group(2))
                continue
            if line.startswith(" (elem "):
                # (elem (i32.const 1) $a $b ...) or (elem $e (table $t) (i32.const 1) func $a ...)
                body = re.sub(r"^ \(elem (\$\S+ )?(\(table \$\S+\) )?\([^()]*\) (func )?", "", line.rstrip()[:-1])
                table.extend(unescape(t[1:]) for t in body.split() if t.startswith("$"))
                continue
            if line.startswith(" (func "):
                m = re.match(r" \(func \$(\S+)(.*)$", line)
                current = unescape(m.group(1))
                funcs[current] = signature(m.group(2))
                calls[current] = set()
                indirect[current] = set()
                continue
            if line.startswith(" (") or line.startswith(")"):
                current = None
                continue
            if current is None:
                continue
            for m in re.finditer(r"\((?:return_)?call \$(\S+)", line):
                calls[current].add(unescape(m.group(1)))
            for m in re.finditer(r"\((?:return_)?call_indirect(?: \$\S+)? \(type \$(\S+)\)", line):
                indirect[current].add(types[m.group(1)])
    return funcs, imports, calls, indirect, table


def library(name):
    # The C and C++ libraries' own functions (C names have no parameter list; C++ ones
    # are in std:: or reserved __ names). They never wait themselves, and call back into
    # the game only through std::function, whose invokers stay callers.
    if name.startswith("std::__2::__function::"):
        return False
    if "(" not in name:
        return name != "main"
    head = name.replace("(anonymous namespace)", "anonymous").split("(", 1)[0]
    while True:  # without template arguments, which may hold spaces
        bare = re.sub(r"<[^<>]*>", "", head)
        if bare == head:
            break
        head = bare
    if head.startswith("operator ") or head.startswith("virtual thunk to std::"):
        return True
    head = head.split(" ")[-1]
    return head.startswith("std::") or head.startswith("__") or head.startswith("anonymous::__")


def wait_callers(funcs, imports, calls, indirect, table, waits, precise=True):
    def is_wait(name):
        return name in imports and any(name == w or (w.endswith("*") and name.startswith(w[:-1])) for w in waits)

    by_signature = {}
    for name in table:
        if name in funcs and not (precise and library(name)):
            by_signature.setdefault(funcs[name], set()).add(name)
    callers = {}  # callee -> its callers
    for caller in calls:
        for callee in calls[caller]:
            callers.setdefault(callee, set()).add(caller)
        if precise and library(caller):
            continue
        for sig in indirect[caller]:
            for callee in by_signature.get(sig, ()):
                callers.setdefault(callee, set()).add(caller)
    reached = set()
    todo = [name for name in imports if is_wait(name)]
    while todo:
        name = todo.pop()
        for caller in callers.get(name, ()):
            if caller not in reached:
                reached.add(caller)
                todo.append(caller)
    return sorted(reached)


def balanced(name):
    opened = sum(name.count(c) for c in "(<[{")
    return opened == sum(name.count(c) for c in ")>]}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("module")
    ap.add_argument("waits", nargs="*")
    ap.add_argument("--out", default=None)
    ap.add_argument("--check", metavar="LIST", default=None,
                    help="the list made earlier: every name in it must be a function of MODULE")
    opts = ap.parse_args()
    module = read_module(opts.module)
    if opts.check:
        with open(opts.check, encoding="utf-8") as f:
            listed = split_list(f.read())
        missing = [n for n in listed if n not in module[2]]
        for n in missing:
            print("web_wait_callers: %s is listed but not in %s" % (n, opts.module), file=sys.stderr)
        return 1 if missing else 0
    names = wait_callers(*module, opts.waits)
    if not names:
        print("web_wait_callers: no function reaches %s in %s" % (", ".join(opts.waits), opts.module), file=sys.stderr)
        return 1
    # The optimiser reads the list as names between commas, a comma inside brackets
    # being part of a name: a name with unbalanced brackets (operator<) cannot be given.
    odd = [n for n in names if not balanced(n)]
    for n in odd:
        print("web_wait_callers: %s cannot be listed (unbalanced brackets)" % n, file=sys.stderr)
    if odd:
        return 1
    text = ",".join(names)
    if opts.out:
        with open(opts.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        print(text)
    return 0


def split_list(text):
    # The optimiser's own reading: split at commas, joined again inside brackets.
    names, part, depth = [], "", 0
    for piece in text.strip().split(","):
        part = piece if not part else part + "," + piece
        depth += sum(piece.count(c) for c in "(<[{") - sum(piece.count(c) for c in ")>]}")
        if depth == 0:
            names.append(part)
            part = ""
    return names


if __name__ == "__main__":
    sys.exit(main())
