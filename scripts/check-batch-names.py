#!/usr/bin/env python3
"""Fails when sources compiled together in one batch (cmake/Unity.cmake) would
clash there, although each compiles alone.

A batch is one translation unit that includes its members one after another,
so whatever a member leaves at file scope meets every member after it:
  - two sources of one library or program that define the same file-local
    name (in an anonymous namespace, static, or a type or variable at
    namespace scope) clash, or, when both are functions of different
    parameters, silently become overloads of each other;
  - a `using namespace` outside a function brings its names into every later
    member of the batch;
  - a macro defined in a source and not undefined before its end reaches the
    later members.
Each target's member list is written by lumi_unity whether or not the build
is batched, so that a developer's build meets this before CI's batched one.

Usage: check-batch-names.py SOURCE_ROOT LIST_FOLDER
LIST_FOLDER holds one "<target>.txt" per batched target, a source per line.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict

# Kinds that a name at namespace scope of a source can clash with.
TYPE_KINDS = {"class", "struct", "union", "enum", "typedef", "variable", "name"}
FUNCTION_KINDS = {"function", "prototype"}


def is_anonymous(segment):
    return segment.startswith("__anon")


def run_ctags(files):
    ctags = shutil.which("ctags-universal") or shutil.which("ctags")
    if not ctags:
        sys.exit("check-batch-names: universal-ctags is not installed (scripts/install-deps.sh installs it)")
    command = [ctags, "--languages=C++", "--language-force=C++", "--kinds-C++=+pNU", "--extras=+r",
               "--fields=+nKSZsfeEr", "--output-format=json", "-f", "-", "-L", "-"]
    result = subprocess.run(command, input="\n".join(files), capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit("check-batch-names: ctags failed:\n" + result.stderr)
    tags = defaultdict(list)
    for line in result.stdout.splitlines():
        tag = json.loads(line)
        if tag.get("_type") == "tag":
            tags[tag["path"]].append(tag)
    return tags


class SourceFacts:
    """What one source leaves at file scope."""

    def __init__(self, path, tags):
        self.path = path
        self.names = {}  # qualified name -> (line, kind, text)
        self.using_namespaces = []  # (line, namespace)
        self.open_macros = []  # (line, name)
        with open(path, encoding="utf-8", errors="replace") as source:
            lines = source.read().splitlines()
        defined = {}
        undefined = defaultdict(list)
        for tag in tags:
            kind = tag["kind"]
            line = tag.get("line", 0)
            roles = tag.get("roles", "def")
            if kind == "macro":
                if "undef" in roles:
                    undefined[tag["name"]].append(line)
                elif "def" in roles:
                    defined.setdefault(tag["name"], line)
                continue
            if "def" not in roles:
                continue
            scope_kind = tag.get("scopeKind")
            segments = tag["scope"].split("::") if "scope" in tag else []
            if kind == "using":
                if scope_kind in (None, "namespace"):
                    self.using_namespaces.append((line, tag["name"]))
                continue
            if kind == "enumerator":
                # An unscoped enum at namespace scope puts its values there.
                if scope_kind != "enum" or not segments:
                    continue
                enum_text = lines[self.enum_line(tags, tag) - 1] if self.enum_line(tags, tag) else ""
                if re.search(r"\benum\s+(class|struct)\b", enum_text):
                    continue
                segments = segments[:-1]
            elif scope_kind not in (None, "namespace"):
                continue
            anonymous = any(is_anonymous(s) for s in segments)
            if kind in FUNCTION_KINDS and re.fullmatch(r"[A-Z][A-Z0-9_]*", tag["name"]):
                # A macro's use at file scope (TEST, TEST_F) that ctags reads as
                # a definition.
                continue
            if kind in FUNCTION_KINDS:
                # A function outside an anonymous namespace is file-local only
                # when static; others are declared in a header and defined once.
                if not anonymous and not tag.get("file"):
                    continue
            elif kind not in TYPE_KINDS and kind != "enumerator":
                continue
            qualified = "::".join([s for s in segments if not is_anonymous(s)] + [tag["name"]])
            text = lines[line - 1].strip() if 0 < line <= len(lines) else ""
            self.names.setdefault(qualified, (line, kind, text))
        for name, line in defined.items():
            if not any(u > line for u in undefined[name]):
                self.open_macros.append((line, name))

    @staticmethod
    def enum_line(tags, enumerator):
        scope = enumerator["scope"]
        for tag in tags:
            if tag["kind"] == "enum" and "::".join(filter(None, [tag.get("scope"), tag["name"]])) == scope:
                return tag.get("line")
        return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, list_folder = sys.argv[1], sys.argv[2]
    targets = {}
    for entry in sorted(os.listdir(list_folder)):
        if entry.endswith(".txt"):
            with open(os.path.join(list_folder, entry), encoding="utf-8") as listing:
                targets[entry[:-4]] = [line.strip() for line in listing if line.strip()]
    files = sorted({f for members in targets.values() for f in members})
    tags = run_ctags(files)
    facts = {f: SourceFacts(f, tags.get(f, [])) for f in files}

    def shown(path):
        return os.path.relpath(path, root)

    findings = []
    for target, members in sorted(targets.items()):
        where = defaultdict(list)
        for member in members:
            for name, (line, kind, text) in facts[member].names.items():
                where[name].append((member, line, kind, text))
            for line, namespace in facts[member].using_namespaces:
                findings.append(f"{shown(member)}:{line}: `using namespace {namespace};` outside a function "
                                f"({target}): in a batch it reaches every source after this one; "
                                f"name what it uses (using-declarations, qualified names)")
            for line, name in facts[member].open_macros:
                findings.append(f"{shown(member)}:{line}: macro {name} is not undefined at the end of the source "
                                f"({target}): in a batch it reaches every source after this one; #undef it")
        for name, places in sorted(where.items()):
            if len(places) < 2:
                continue
            # The same using-declaration or alias in several sources declares
            # nothing new.
            if all(kind in ("name", "typedef") for _, _, kind, _ in places) and len({t for *_, t in places}) == 1:
                continue
            listed = " and ".join(f"{shown(m)}:{line}" for m, line, _, _ in places)
            findings.append(f"{listed}: the file-local name {name} is defined in {len(places)} sources of "
                            f"{target}: in one batch they clash (or overload each other); give each its own "
                            f"name or share one")
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} finding(s) in the sources batched together (cmake/Unity.cmake)")
        return 1
    print(f"{len(files)} sources of {len(targets)} batched targets: no clash")
    return 0


if __name__ == "__main__":
    sys.exit(main())
