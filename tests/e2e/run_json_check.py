#!/usr/bin/env python3
"""Reads the JSON that `qdf4game --json SET` wrote (standard input), checks
it against the shape of doc/run-json.md member by member and against the
files in the directory the run was made in (the current one), and prints
the document flattened, one "name=value" line a member (value as JSON), for
the test to compare: outputs and loads by their file, as outputs[GAME1].placed.
On anything that differs it prints what differs and exits with status 1."""
import json
import os
import re
import sys

OPTIONAL = object()
NULLABLE_INT = (int, type(None))
NULLABLE_STR = (str, type(None))
NULLABLE_BOOL = (bool, type(None))

RUN_KEYS = {"set": dict, "diskB": dict, "cutCount": int, "cuts": list, "outputs": list,
            "loads": list, "disk": dict, "status": int, "failure": NULLABLE_STR}
SET_KEYS = {"path": str, "pathHex": str, "opened": bool, "read": bool,
            "sameAsOutput": NULLABLE_STR, "images": int, "d88": NULLABLE_BOOL}
DISK_B_KEYS = {"count": int, "images": list}
CUT_KEYS = {"image": int, "file": str, "read": bool, "fileCanBeMade": bool}
OUTPUT_KEYS = {"file": str, "meant": bool, "placed": bool, "earlierKept": bool, "inPlace": bool,
               "image": NULLABLE_INT, "error": NULLABLE_STR}
LOAD_KEYS = {"file": str, "from": str, "image": NULLABLE_INT, "found": bool, "length": int,
             "fit": NULLABLE_STR, "restIsZero": NULLABLE_BOOL, "error": NULLABLE_STR}
DISK_KEYS = {"file": str, "made": bool, "filled": bool, "written": bool, "replacedEarlier": bool,
             "blankOverOther": bool}

OUTPUTS = ["GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "QDF4GAME.D88"]
LOADS = ["IPL.BIN", "IPL2.BIN", "GAME1", "GAME2"]
LOADER_SIZES = {"IPL.BIN": 256, "IPL2.BIN": 512}
FAILURES = {None: 0, "set-not-opened": 1, "set-unreadable": 1, "set-is-an-output": 1,
            "disk-not-written": 2, "disk-left-blank": 3}
SET_ERRORS = {"missing", "permission-denied", "directory", "not-a-file", "link-not-followed",
              "not-theirs-to-read"}
BLANK_DISK_SIZE = 348848


def fail(message):
    print("shape: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def check_members(what, value, keys, optional=()):
    check(isinstance(value, dict), what + " is not an object")
    wanted = set(keys) | (set(optional) & set(value))
    check(set(value) == wanted, "%s has members %s, not %s" % (what, sorted(value), sorted(wanted)))
    for key, kind in list(keys.items()) + [(k, str) for k in optional if k in value]:
        # bool is an int in Python: an int member must not be a bool.
        if kind is int or kind == NULLABLE_INT:
            check(not isinstance(value[key], bool), "%s.%s is a boolean" % (what, key))
        check(isinstance(value[key], kind), "%s.%s is %r" % (what, key, value[key]))


def path_bytes(text):
    """The name that the text of "path" shows, by the rule of doc/list-json.md."""
    return re.sub(rb"\\x([0-9a-fA-F]{2})", lambda m: bytes.fromhex(m[1].decode()),
                  text.encode("utf-8"))


def regular_size(name):
    """The size of the regular file at name here, or None."""
    try:
        if os.path.isfile(name) and not os.path.islink(name):
            return os.path.getsize(name)
    except OSError:
        pass
    return None


def check_set(s, run):
    check_members("set", s, SET_KEYS,
                  optional=["error"] if not s.get("opened") else ["readError"])
    check(bytes.fromhex(s["pathHex"]) == path_bytes(s["path"]), "set.path reads otherwise than pathHex")
    if not s["opened"]:
        check("error" in s, "set.error missing for a set not opened")
        check(not s["read"] and s["images"] == 0 and s["d88"] is None, "an unopened set was read")
        check(run["failure"] == "set-not-opened", "an unopened set and failure %r" % run["failure"])
        check(s["error"] in SET_ERRORS or not re.fullmatch(r"[a-z-]+", s["error"]),
              "set.error %r is no word of the list's" % s["error"])
    else:
        check(s["read"] == ("readError" not in s), "set.read and readError disagree")
        check(run["failure"] != "set-not-opened", "an opened set and failure set-not-opened")
    check(s["read"] or run["failure"] in ("set-not-opened", "set-unreadable"),
          "a set not read and failure %r" % run["failure"])
    check(s["sameAsOutput"] is None or s["sameAsOutput"] in OUTPUTS, "set.sameAsOutput")
    check((s["sameAsOutput"] is not None) == (run["failure"] == "set-is-an-output"),
          "set.sameAsOutput and failure disagree")
    check(0 <= s["images"] <= 64, "set.images out of range")


def check_run(run):
    check_members("the run", run, RUN_KEYS)
    check(run["failure"] in FAILURES, "failure %r" % run["failure"])
    check(FAILURES[run["failure"]] == run["status"],
          "status %d for failure %r" % (run["status"], run["failure"]))
    check_set(run["set"], run)
    disk_b = run["diskB"]
    check_members("diskB", disk_b, DISK_B_KEYS)
    check(len(disk_b["images"]) == min(disk_b["count"], 8), "diskB.images against its count")
    check(all(isinstance(i, int) and 1 <= i <= run["set"]["images"] for i in disk_b["images"]),
          "a Disk B past the images read")
    check(len(run["cuts"]) == min(run["cutCount"], 32), "cuts against cutCount")
    for i, cut in enumerate(run["cuts"]):
        check_members("cuts[%d]" % i, cut, CUT_KEYS)
        check(cut["file"] == OUTPUTS[i % 4], "cuts[%d] is %s" % (i, cut["file"]))
        check(cut["image"] in disk_b["images"], "cuts[%d] of an image not Disk B" % i)
        check(cut["read"] or not cut["fileCanBeMade"], "cuts[%d] made a file it did not read" % i)
    check([o.get("file") for o in run["outputs"]] == OUTPUTS, "the outputs' files")
    for o in run["outputs"]:
        check_members("outputs[%s]" % o["file"], o, OUTPUT_KEYS)
        emptied = o["inPlace"] and not o["placed"] and o["error"] is not None
        check(o["earlierKept"] == (o["meant"] and not o["placed"] and not emptied),
              "outputs[%s].earlierKept is not meant, not placed and not emptied" % o["file"])
        check(o["placed"] <= o["meant"], "outputs[%s] placed unmeant" % o["file"])
        check((o["image"] is not None) == (o["placed"] and o["file"] != "QDF4GAME.D88"),
              "outputs[%s].image" % o["file"])
        check(o["image"] is None or o["image"] in disk_b["images"], "outputs[%s].image" % o["file"])
        check(not (o["placed"] and o["error"]), "outputs[%s] placed with an error" % o["file"])
        # What the document says was placed is there now.
        if o["placed"]:
            check(regular_size(o["file"]) is not None, "%s placed but not on disk" % o["file"])
        if o["file"] != "QDF4GAME.D88":
            check(o["meant"] == (disk_b["count"] > 0), "outputs[%s].meant" % o["file"])
    check([l.get("file") for l in run["loads"]] == LOADS, "the loads' files")
    disk = run["disk"]
    check_members("disk", disk, DISK_KEYS)
    for l in run["loads"]:
        check_members("loads[%s]" % l["file"], l, LOAD_KEYS)
        check(l["from"] in ("file", "cut", "none"), "loads[%s].from" % l["file"])
        check(disk["made"] or (not l["found"] and l["length"] == 0), "a load before the disk")
        check((l["image"] is not None) == (l["from"] == "cut"), "loads[%s].image" % l["file"])
        check(l["found"] or l["length"] == 0, "loads[%s] has bytes it did not find" % l["file"])
        if l["file"] in LOADER_SIZES:
            check(l["from"] == "file", "loads[%s] from a cut" % l["file"])
            size = LOADER_SIZES[l["file"]]
            fit = None if not l["found"] else ("empty" if l["length"] == 0 else "short"
                                              if l["length"] < size else "whole"
                                              if l["length"] == size else "longer")
            check(l["fit"] == fit, "loads[%s].fit %r for %d bytes" % (l["file"], l["fit"], l["length"]))
        else:
            check(l["fit"] is None, "loads[%s].fit for a program" % l["file"])
            # Programs come from this run's cuts once a Disk B was found.
            check((l["from"] == "file") == (disk_b["count"] == 0), "loads[%s].from" % l["file"])
            check(l["from"] != "none" or not l["found"], "loads[%s] found untaken" % l["file"])
        check(l["restIsZero"] is None or l["fit"] == "short", "loads[%s].restIsZero" % l["file"])
        # A file load that found its file read it whole: its length is the file's.
        if l["from"] == "file" and l["found"]:
            check(regular_size(l["file"]) == l["length"],
                  "loads[%s].length %d, the file %r" % (l["file"], l["length"], regular_size(l["file"])))
        if l["from"] == "file" and disk["made"] and not l["found"] and l["error"] is None:
            check(regular_size(l["file"]) is None, "loads[%s] not found, yet there" % l["file"])
        if l["from"] == "cut":
            program = run["outputs"][OUTPUTS.index(l["file"])]
            check(program["placed"] and program["image"] == l["image"], "loads[%s] of no cut placed" % l["file"])
    filled = disk["made"] and all(l["length"] > 0 for l in run["loads"])
    check(disk["filled"] == filled or (disk["made"] and not disk["written"]),
          "disk.filled against the loads")
    check(disk["written"] == run["outputs"][4]["placed"], "disk.written against its output")
    check(disk["written"] <= disk["made"], "a disk written unmade")
    check(not disk["replacedEarlier"] or disk["written"], "disk.replacedEarlier unwritten")
    check(not disk["blankOverOther"] or (disk["replacedEarlier"] and not disk["filled"]),
          "disk.blankOverOther without a blank disk over an earlier file")
    if disk["written"]:
        check(regular_size("QDF4GAME.D88") == BLANK_DISK_SIZE, "QDF4GAME.D88 is not a whole disk")
        check((run["status"] == 0) == disk["filled"], "a written disk's status against filled")


def flatten(prefix, value, lines):
    if isinstance(value, dict):
        for key, member in value.items():
            flatten(prefix + "." + key if prefix else key, member, lines)
    else:
        lines.append("%s=%s" % (prefix, json.dumps(value, ensure_ascii=False)))


def main():
    text = sys.stdin.buffer.read()
    check(text.endswith(b"}\n") and text.count(b"\n") == 1, "not one document on one line")
    run = json.loads(text.decode("utf-8"))
    check_run(run)
    lines = []
    for key, value in run.items():
        if key in ("outputs", "loads"):
            for item in value:
                flatten("%s[%s]" % (key, item["file"]), {k: v for k, v in item.items() if k != "file"},
                        lines)
        elif key == "cuts":
            for i, item in enumerate(value):
                flatten("cuts[%d]" % i, item, lines)
        else:
            flatten(key, value, lines)
    print("\n".join(lines))


main()
