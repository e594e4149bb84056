#!/usr/bin/env python3
"""The chip tables' generator refuses a broken chip data file: each case breaks the checked-in file in
one way and expects exit status 1, the reason naming the record and the rule, and nothing written.
The file as it is passes and gives both tables.

Usage: chip_tables_test.py GENERATOR DATA SCHEMA
"""

import copy
import json
import os
import subprocess
import sys
import tempfile


def chip(data, name):
    for series in data["series"]:
        for c in series["chips"]:
            if c["name"] == name:
                return c
    raise KeyError(name)


def series(data, name):
    return next(s for s in data["series"] if s["name"] == name)


def rules_of(data, name):
    return [r for r in data["typedNames"]["rules"] if r["series"] == name]


def set_field(name, field, value):
    def change(data):
        chip(data, name)[field] = value
    return change


def without_field(name, field):
    def change(data):
        del chip(data, name)[field]
    return change


def listed_again(name, into):
    def change(data):
        c = copy.deepcopy(chip(data, name))
        c["familyCode"] = series(data, into)["familyCode"]
        series(data, into)["chips"].append(c)
    return change


def drop_catch_all(name):
    def change(data):
        data["typedNames"]["rules"].remove(rules_of(data, name)[-1])
    return change


def catch_all_first(name):
    def change(data):
        rules = data["typedNames"]["rules"]
        rules.insert(rules.index(rules_of(data, name)[0]), copy.deepcopy(rules_of(data, name)[-1]))
    return change


def set_rule(name, index, field, value):
    def change(data):
        rules_of(data, name)[index][field] = value
    return change


def series_twice(data):
    data["series"].append(copy.deepcopy(data["series"][0]))
    for c in data["series"][-1]["chips"]:
        c["name"] += "Z"


class Text:
    """A change of the file's text rather than of its parsed data."""

    def __init__(self, change):
        self.change = change


# (what, a change of the parsed file or of its text, a text the refusal must hold)
CASES = [
    ("not JSON", Text(lambda text: text.replace('"eepSize": 0,', '"eepSize": 0,,', 1)), "not JSON"),
    ("a key twice", Text(lambda text: text.replace('"romSize": 8128,', '"romSize": 8128, "romSize": 8128,', 1)),
     'the key "romSize" appears twice'),
    ("a field missing", without_field("SH79F3213", "eepSize"), '(SH79F3213): the field "eepSize" is missing'),
    ("a field unknown", set_field("SH79F3213", "romsize", 1), '(SH79F3213): the field "romsize" is not one of'),
    ("a code not in hex", set_field("SH79F161", "familyCode", "0x1"), "(SH79F161).familyCode: \"0x1\" does not"),
    ("a name in lower case", set_field("SH79F161", "name", "sh79f161"), '.name: "sh79f161" does not have the form'),
    ("a ROM beyond the image", set_field("SH30F9071Pxx", "romSize", 2097152),
     "(SH30F9071Pxx).romSize: 2097152 is more than 1049088"),
    ("an editor unknown", set_field("SH79F649", "optionEditor", "TNoSuchFm"),
     '(SH79F649).optionEditor: "TNoSuchFm" is none of the forms allowed'),
    ("a name twice in a series", listed_again("SH79F082", "SH79F08xx"),
     '(SH79F082): the chip SH79F082 is listed before, in the series "SH79F08xx"'),
    ("a name in two series", listed_again("SH79F161", "SH79F32xx"),
     '(SH79F161): the chip SH79F161 is listed before, in the series "SH79F16xx"'),
    ("a series twice", series_twice, 'the series "SH79F08xx" is there twice'),
    ("the customer block below the top of the flash", set_field("SH79F082", "customerBlockAddress", "0x1F00"),
     "(SH79F082): customerBlockAddress 0x1F00 + customerBlockSize 64 is not romSize 8128"),
    ("an EEPROM end that is not start + size - 1", set_field("SH33F2054x", "eepEndAddress", "0x0FFC0FFF"),
     "(SH33F2054x): eepEndAddress 0x0FFC0FFF is not"),
    ("a customer block larger than what is sent", set_field("SH79F161", "customerBlockSize", 512),
     "(SH79F161): customerBlockSize 512 is more than customerTransferSize 256"),
    ("the product block inside the customer block", set_field("SH79F161", "productBlockAddress", "0x08FF"),
     "(SH79F161): productBlockAddress 0x08FF lies inside the customer block"),
    ("no large-flash bit above 64 KiB", set_field("SH79F7010", "operationFlags", "0x03"),
     "(SH79F7010): operationFlags 0x03: the large-flash bit"),
    ("the ARM-class blocks out of order", set_field("SH30F9071Pxx", "optionBlockAddress", "0x0FFFC000"),
     "(SH30F9071Pxx): the blocks are not in the order"),
    ("ARM-class addresses on an 8051-class chip", set_field("SH79F161", "eepStartAddress", "0x0100"),
     "(SH79F161): optionBlockAddress, fourthBlockAddress, eepStartAddress and eepEndAddress"),
    ("option bytes beyond what is sent", set_field("SH79F082", "optionOffset", 62),
     "(SH79F082): optionOffset (4 bytes at 62) lies beyond customerTransferSize 64"),
    ("a family code of another class", set_field("SH79F161", "familyCode", "0xA0"),
     "(SH79F161): familyCode 0xA0 is not a family of the series' class flash8051"),
    ("a flash driver for an 8051-class chip", set_field("SH79F161", "flashDriver", "TVDRVSH260x.WDR"),
     "(SH79F161): a flash driver is named for the ARM-class chips and only for them"),
    ("an ARM-class chip without its driver", set_field("SH32F205P", "flashDriver", None),
     "(SH32F205P): a flash driver is named for the ARM-class chips and only for them"),
    ("a bit-panel editor for an 8051-class chip", set_field("SH79F649", "optionEditor", "TSH30F98xOpbFM"),
     '(SH79F649): optionEditor "TSH30F98xOpbFM": the ARM-class chips take a bit-panel editor'),
    ("a typed name like a chip of another series", set_rule("SH79F32xx", 0, "like", "SH79F161"),
     "like SH79F161 is not a chip of the series \"SH79F32xx\""),
    ("a pattern with * inside", set_rule("SH79F32xx", 1, "patterns", ["SH79*1"]),
     '"SH79*1" does not have the form'),
    ("a series without its last rule *", drop_catch_all("SH79F64xx"), 'the last rule of the series "SH79F64xx"'),
    ("a rule * before the others", catch_all_first("SH79F08xx"), 'the last rule of the series "SH79F08xx"'),
]


def run(generator, data_text, schema):
    """The generator's exit status, its messages and the files it wrote."""
    with tempfile.TemporaryDirectory(prefix="chip_tables_test.") as folder:
        data = os.path.join(folder, "chips.json")
        with open(data, "w", encoding="utf-8") as f:
            f.write(data_text)
        out = os.path.join(folder, "out")
        os.mkdir(out)
        result = subprocess.run([sys.executable, generator, data, schema, "--core", out], capture_output=True,
                                text=True, timeout=60)
        return result.returncode, result.stderr, sorted(os.listdir(out))


def main(argv):
    generator, data_path, schema = argv[1:4]
    with open(data_path, encoding="utf-8") as f:
        text = f.read()
    good = json.loads(text)
    failures = []

    status, errors, written = run(generator, text, schema)
    if status != 0 or written != ["chip_records.inc", "chip_rules.inc"]:
        failures.append("the file as it is: status {}, wrote {}\n{}".format(status, written, errors))

    for what, change, expected in CASES:
        if isinstance(change, Text):
            broken = change.change(text)
        else:
            data = copy.deepcopy(good)
            change(data)
            broken = json.dumps(data, indent=1)
        status, errors, written = run(generator, broken, schema)
        if status != 1 or expected not in errors or "refused, nothing written" not in errors or written:
            failures.append("{}: status {}, wrote {}, expected the reason ...{}...; got:\n{}".format(
                what, status, written, expected, errors))

    for f in failures:
        sys.stderr.write(f + "\n")
    print("{} of {} cases as expected".format(len(CASES) + 1 - len(failures), len(CASES) + 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
