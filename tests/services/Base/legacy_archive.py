#!/usr/bin/env python3
"""Writes a keyed archive of the older services SDK as a binary property list, for tests.

Usage: legacy_archive.py OUT < layout.json, where the layout is {"root": VALUE, options...}.
VALUE: a string, number or boolean; null; a list (NSArray); an object (NSDictionary);
{"$record": "ClassName", "fields": {...}} (a record of that class); {"$date": seconds since
2001} (NSDate); {"$self": true} (a reference to the record being written, for cycles).
Options: "truncate": keep that many bytes; "flip": byte offsets to invert; "raw_objects":
replace "$objects" by this list as it is ({"$uid": n} becomes a UID), with the root
at "raw_root" (default 1).
"""

import json
import plistlib
import sys


def build(layout):
    objects = ["$null"]
    classes = {}

    def class_uid(name):
        if name not in classes:
            objects.append({"$classname": name, "$classes": [name, "NSObject"]})
            classes[name] = plistlib.UID(len(objects) - 1)
        return classes[name]

    def encode(value, current=None):
        if value is None:
            return plistlib.UID(0)
        if isinstance(value, (str, bool, int, float)):
            objects.append(value)
            return plistlib.UID(len(objects) - 1)
        index = len(objects)
        objects.append(None)
        uid = plistlib.UID(index)
        if isinstance(value, list):
            objects[index] = {"NS.objects": [encode(v) for v in value], "$class": class_uid("NSArray")}
        elif "$record" in value:
            fields = {}
            for key, item in value.get("fields", {}).items():
                fields[key] = uid if isinstance(item, dict) and item.get("$self") else encode(item)
            fields["$class"] = class_uid(value["$record"])
            objects[index] = fields
        elif "$date" in value:
            objects[index] = {"NS.time": float(value["$date"]), "$class": class_uid("NSDate")}
        else:
            keys = [encode(k) for k in value]
            vals = [encode(v) for v in value.values()]
            objects[index] = {"NS.keys": keys, "NS.objects": vals, "$class": class_uid("NSDictionary")}
        return uid

    root = encode(layout.get("root"))
    if "raw_objects" in layout:
        def raw(v):
            if isinstance(v, dict):
                if set(v) == {"$uid"}:
                    return plistlib.UID(v["$uid"])
                return {k: raw(x) for k, x in v.items()}
            if isinstance(v, list):
                return [raw(x) for x in v]
            return v
        objects[:] = raw(layout["raw_objects"])
        root = plistlib.UID(layout.get("raw_root", 1))
    return {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": root}, "$objects": objects}


def main():
    layout = json.load(sys.stdin)
    data = bytearray(plistlib.dumps(build(layout), fmt=plistlib.FMT_BINARY))
    for offset in layout.get("flip", []):
        data[offset % len(data)] ^= 0xFF
    if "truncate" in layout:
        data = data[: layout["truncate"]]
    with open(sys.argv[1], "wb") as out:
        out.write(data)


main()
