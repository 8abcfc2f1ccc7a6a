#!/usr/bin/env python3
"""Reads the JSON that `qdf4game --list --json` wrote (standard input),
checks it against the shape of doc/list-json.md member by member, and prints
a short summary of each file for the test to compare; on a shape that differs
it prints what differs and exits with status 1. It runs in the directory the
list was made in: each opened file's pathHex must name a file of its size
there."""
import json
import os
import re
import sys

FILE_KEYS = {"path": str, "pathHex": str, "opened": bool, "read": bool, "size": int, "d88": bool,
             "images": list, "problems": list}
UNOPENED_KEYS = {"path": str, "pathHex": str, "opened": bool, "error": str, "read": bool}
IMAGE_KEYS = {"number": int, "offset": int, "name": str, "nameHex": str, "nameDecoded": bool,
              "mediaType": int, "media": (str, type(None)), "diskSize": int,
              "writeProtect": int, "writeProtected": bool, "tracks": int,
              "tracksOutside": int, "diskB": bool}
CUT_KEYS = {"file": str, "loadAddress": int, "startAddress": int, "succeeds": bool}
PROBLEM_KINDS = {
    "not-d88": set(), "cut-short": {"image", "bytesMissing"}, "bytes-left-over": {"bytes"},
    "tracks-outside": {"image", "tracks"}, "disk-size-too-small": {"image"},
    "more-than-64-images": set(), "read-error": {"error"}, "chains-no-disk-holds": set(),
}
MEDIA = {0x00: "2D", 0x10: "2DD", 0x20: "2HD", 0x30: "1D", 0x40: "1DD"}


def fail(message):
    print("shape: " + message)
    sys.exit(1)


# What is wrong with a path: said, and the check goes on, so that the test
# sees every file's path lines beside it.
path_failures = []


def fail_path(message):
    print("shape: " + message)
    path_failures.append(message)


def check_members(what, value, keys):
    if not isinstance(value, dict):
        fail(what + " is not an object")
    if set(value) != set(keys):
        fail("%s has members %s, not %s" % (what, sorted(value), sorted(keys)))
    for key, kind in keys.items():
        # bool is an int in Python: an int member must not be a bool.
        if kind is int and isinstance(value[key], bool):
            fail("%s.%s is a boolean" % (what, key))
        if not isinstance(value[key], kind):
            fail("%s.%s is %r" % (what, key, value[key]))


def path_bytes(text):
    """The name that the text of "path" shows, by the rule of doc/list-json.md."""
    return re.sub(rb"\\x([0-9a-fA-F]{2})", lambda m: bytes.fromhex(m[1].decode()),
                  text.encode("utf-8"))


def check_path(entry):
    """pathHex is the name's bytes: path must read back as them, and be the
    name itself where that is UTF-8 without a backslash, x and two hex
    digits; an opened file's pathHex names a file of its size here."""
    if not isinstance(entry.get("pathHex"), str) or not re.fullmatch("(?:[0-9a-f]{2})*",
                                                                     entry["pathHex"]):
        fail("pathHex %r" % entry.get("pathHex"))
    name = bytes.fromhex(entry["pathHex"])
    if path_bytes(entry["path"]) != name:
        fail_path("path %r reads as %r, not as pathHex %r" % (entry["path"], path_bytes(entry["path"]),
                                                         name))
    try:
        plain = name.decode("utf-8")
    except UnicodeDecodeError:
        plain = None
    if plain is not None and not re.search(rb"\\x[0-9a-fA-F]{2}", name) and entry["path"] != plain:
        fail_path("path %r is not the name %r itself" % (entry["path"], plain))
    if entry["opened"]:
        try:
            size = os.stat(name).st_size
        except OSError as error:
            fail_path("pathHex %s names no file here: %s" % (entry["pathHex"], error))
            return
        if size != entry.get("size"):
            fail_path("pathHex %s names a file of %d bytes" % (entry["pathHex"], size))


def summary(entry):
    if not entry["opened"]:
        check_members("file", entry, UNOPENED_KEYS)
        if entry["read"]:
            fail("an unopened file was read")
        return ["unopened"]
    check_members("file", entry, FILE_KEYS)
    lines = ["d88=%s read=%s images=%d" % (entry["d88"], entry["read"], len(entry["images"]))]
    disk_b = []
    for number, image in enumerate(entry["images"], 1):
        keys = dict(IMAGE_KEYS)
        if image.get("diskB"):
            keys["cuts"] = list
        check_members("image", image, keys)
        if image["number"] != number:
            fail("image %d is numbered %d" % (number, image["number"]))
        if image["media"] != MEDIA.get(image["mediaType"]):
            fail("media %r for type %d" % (image["media"], image["mediaType"]))
        if image["writeProtected"] != (image["writeProtect"] == 0x10):
            fail("writeProtected does not follow writeProtect")
        if len(image["nameHex"]) % 2 != 0 or len(image["nameHex"]) > 32:
            fail("nameHex " + image["nameHex"])
        bytes.fromhex(image["nameHex"])
        lines.append("name%d=%s|%s|%s" % (number, image["name"], image["nameHex"],
                                          image["nameDecoded"]))
        if image["diskB"]:
            cuts = image["cuts"]
            if [cut.get("file") for cut in cuts] != ["GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN"]:
                fail("cuts %r" % cuts)
            marks = ""
            for cut in cuts:
                check_members("cut", cut, CUT_KEYS)
                marks += "1" if cut["succeeds"] else "0"
            addresses = [(cut["loadAddress"], cut["startAddress"]) for cut in cuts]
            if addresses != [(0xB000, 0xD900)] * 2 + [(0xA000, 0xC700)] * 2:
                fail("addresses %r" % addresses)
            disk_b.append("%d:%s" % (number, marks))
    lines.append("diskB=" + ",".join(disk_b))
    problems = []
    for problem in entry["problems"]:
        if not isinstance(problem, dict) or problem.get("kind") not in PROBLEM_KINDS:
            fail("problem %r" % problem)
        keys = {"kind": str}
        for key in PROBLEM_KINDS[problem["kind"]]:
            keys[key] = str if key == "error" else int
        check_members("problem", problem, keys)
        problems.append(problem["kind"] + "".join(
            " %s=%s" % (key, problem[key]) for key in sorted(problem) if key != "kind"))
    lines.append("problems=" + ";".join(problems))
    stopped = ("read-error", "chains-no-disk-holds")
    if entry["read"] != (entry["d88"] and not any(p["kind"] in stopped
                                                   for p in entry["problems"])):
        fail("read does not follow d88 and the read errors")
    return lines


def main():
    # The bytes as UTF-8, strictly: text read from standard input would let
    # a byte that is no UTF-8 through.
    document = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    if not isinstance(document, dict) or set(document) != {"files"}:
        fail("the document is not an object with files alone")
    for entry in document["files"]:
        if not isinstance(entry, dict) or not isinstance(entry.get("opened"), bool):
            fail("file %r" % entry)
        if not isinstance(entry.get("path"), str):
            fail("path %r" % entry.get("path"))
        check_path(entry)
        # One line a file, whatever control characters the name holds.
        print("file " + re.sub(r"[\x00-\x1f\x7f]", lambda m: "\\u%04x" % ord(m[0]), entry["path"]))
        print("pathHex=%s pathText=%s" % (entry["pathHex"], entry["path"].encode("utf-8").hex()))
        for line in summary(entry):
            print(line)
    if path_failures:
        sys.exit(1)


main()
