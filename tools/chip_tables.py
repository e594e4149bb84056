#!/usr/bin/env python3
"""chip_tables.py: checks the chip catalogue's data file and writes the tables the build compiles in.

Usage:
  chip_tables.py DATA SCHEMA --check            check only
  chip_tables.py DATA SCHEMA --core OUT_DIR     the catalogue's tables: chip_records.inc, chip_rules.inc
  chip_tables.py DATA SCHEMA --sim OUT_FILE     the simulated units' known chips

The data file is refused, with every reason on stderr, when it is not JSON, names a key twice in one
object, breaks the schema (the keywords of JSON Schema that check_schema() knows), or breaks the
catalogue's own rules (check_catalogue()): nothing is written then. Exit status: 0 done, 1 refused,
2 bad usage or a file that cannot be read or written. Standard library only.
"""

import json
import os
import re
import sys
import tempfile

GENERATED_NOTE = "// Made by tools/chip_tables.py from {}; not to be edited.\n"

CLASS_CODES = {"flash8051": "Flash8051", "otpSh77p": "OtpSh77p", "otpSh69p": "OtpSh69p", "arm": "Arm"}

# Bits of the flag bytes the catalogue's rules read (flagbits in chip_descriptor.h).
LARGE_FLASH = 0x40           # operationFlags bit 6
CUSTOMER_AT_END = 0x01       # layoutFlags bit 0
EEP_AFTER_ROM = 0x08         # layoutFlags bit 3
HIGH_OPTION_OFFSET = 256     # option bytes 4..7 in the customer image
SECURITY_BYTE = 26           # the security byte of the customer image


class Refused(Exception):
    """The data file breaks the schema or the rules; args[0] is the list of reasons."""


# ---------------------------------------------------------------------------------------------
# Reading

def read_json(path):
    def no_twice(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                raise Refused(['the key "{}" appears twice in one object'.format(key)])
            seen[key] = value
        return seen

    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise OSError("cannot read {}: {}".format(path, e.strerror))
    try:
        return json.loads(text, object_pairs_hook=no_twice)
    except json.JSONDecodeError as e:
        raise Refused(["line {}, column {}: not JSON: {}".format(e.lineno, e.colno, e.msg)])


# ---------------------------------------------------------------------------------------------
# The schema

SCHEMA_KEYWORDS = {"$schema", "$id", "$comment", "$defs", "$ref", "title", "description", "type", "enum", "const",
                   "pattern", "minLength", "maxLength", "minimum", "maximum", "items", "minItems", "maxItems",
                   "properties", "required", "additionalProperties", "propertyNames", "anyOf"}

TYPES = {
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
    "string": lambda v: isinstance(v, str),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "null": lambda v: v is None,
}


def show(value):
    return json.dumps(value, ensure_ascii=False)


def resolve(root, ref):
    if not ref.startswith("#/"):
        raise OSError("the schema's $ref {} is not local".format(ref))
    node = root
    for part in ref[2:].split("/"):
        node = node[part]
    return node


def check_schema(value, schema, path, root, errors):
    """Appends to `errors` what in `value` breaks `schema`, each as "path: reason"."""
    unknown = set(schema) - SCHEMA_KEYWORDS
    if unknown:
        raise OSError("the schema uses keywords this checker does not know: " + ", ".join(sorted(unknown)))
    where = path or "the file"
    if "$ref" in schema:
        check_schema(value, resolve(root, schema["$ref"]), path, root, errors)
    if "anyOf" in schema:
        reasons = []
        for alternative in schema["anyOf"]:
            found = []
            check_schema(value, alternative, path, root, found)
            if not found:
                break
            reasons.append(found[0].split(": ", 1)[-1])
        else:
            errors.append("{}: {} is none of the forms allowed ({})".format(where, show(value), "; ".join(reasons)))
    if "type" in schema:
        types = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        if not any(TYPES[t](value) for t in types):
            errors.append("{}: {} is not of type {}".format(where, show(value), " or ".join(types)))
            return
    if "const" in schema and value != schema["const"]:
        errors.append("{}: {} must be {}".format(where, show(value), show(schema["const"])))
    if "enum" in schema and value not in schema["enum"]:
        errors.append("{}: {} is not one of {}".format(where, show(value), ", ".join(show(v) for v in schema["enum"])))
    if isinstance(value, str):
        if "pattern" in schema and not re.search(schema["pattern"], value):
            errors.append("{}: {} does not have the form {}".format(where, show(value), schema["pattern"]))
        if len(value) < schema.get("minLength", 0):
            errors.append("{}: {} is shorter than {}".format(where, show(value), schema["minLength"]))
        if "maxLength" in schema and len(value) > schema["maxLength"]:
            errors.append("{}: {} is longer than {}".format(where, show(value), schema["maxLength"]))
    if TYPES["number"](value):
        if "minimum" in schema and value < schema["minimum"]:
            errors.append("{}: {} is less than {}".format(where, value, schema["minimum"]))
        if "maximum" in schema and value > schema["maximum"]:
            errors.append("{}: {} is more than {}".format(where, value, schema["maximum"]))
    if isinstance(value, list):
        if len(value) < schema.get("minItems", 0):
            errors.append("{}: {} items, fewer than {}".format(where, len(value), schema["minItems"]))
        if "maxItems" in schema and len(value) > schema["maxItems"]:
            errors.append("{}: {} items, more than {}".format(where, len(value), schema["maxItems"]))
        if "items" in schema:
            for i, item in enumerate(value):
                check_schema(item, schema["items"], "{}[{}]{}".format(path, i, named(item)), root, errors)
    if isinstance(value, dict):
        for key in schema.get("required", []):
            if key not in value:
                errors.append("{}: the field \"{}\" is missing".format(where, key))
        properties = schema.get("properties", {})
        for key, item in value.items():
            inner = "{}.{}".format(path, key) if path else key
            if "propertyNames" in schema:
                check_schema(key, schema["propertyNames"], inner + " (the key)", root, errors)
            if key in properties:
                check_schema(item, properties[key], inner, root, errors)
            elif schema.get("additionalProperties") is False:
                errors.append("{}: the field \"{}\" is not one of the record's fields".format(where, key))
            elif isinstance(schema.get("additionalProperties"), dict):
                check_schema(item, schema["additionalProperties"], inner, root, errors)


def named(item):
    return " ({})".format(item["name"]) if isinstance(item, dict) and isinstance(item.get("name"), str) else ""


# ---------------------------------------------------------------------------------------------
# The catalogue's own rules

def number(text):
    return int(text, 16) if isinstance(text, str) else text


def class_family_ok(cls, family):
    if cls == "flash8051":
        return family <= 0x60 and family & 0x0F == 0
    if cls == "otpSh77p":
        return family == 0xE0
    if cls == "otpSh69p":
        return family == 0xE2
    return family in (0xA0, 0xA1, 0xA4)


def check_chip(c, cls, where, limits, errors):
    def rule(ok, text):
        if not ok:
            errors.append("{}: {}".format(where, text))

    arm = cls == "arm"
    family = number(c["familyCode"])
    rom, eep = c["romSize"], c["eepSize"]
    size, transfer = c["customerBlockSize"], c["customerTransferSize"]
    customer, product = number(c["customerBlockAddress"]), number(c["productBlockAddress"])
    option_block, fourth = number(c["optionBlockAddress"]), number(c["fourthBlockAddress"])
    eep_start, eep_end = number(c["eepStartAddress"]), number(c["eepEndAddress"])
    operation, layout = number(c["operationFlags"]), number(c["layoutFlags"])

    rule(class_family_ok(cls, family), "familyCode {} is not a family of the series' class {}".format(
        c["familyCode"], cls))
    rule((c["flashDriver"] is not None) == arm, "a flash driver is named for the ARM-class chips and only for them")
    editor = c["optionEditor"]
    rule((editor in limits["bitPanelEditors"]) == arm,
         "optionEditor {}: the ARM-class chips take a bit-panel editor, the others none or an option dialog".format(
             show(editor)))

    rule(size <= transfer, "customerBlockSize {} is more than customerTransferSize {}".format(size, transfer))
    if not arm:
        rule(bool(operation & LARGE_FLASH) == (rom > 65536),
             "operationFlags {}: the large-flash bit (0x40) is set exactly for a ROM above 65536 bytes".format(
                 c["operationFlags"]))
    elif family == 0xA0:
        rule(operation & LARGE_FLASH, "operationFlags {}: family 0xA0 has the large-flash bit (0x40)".format(
            c["operationFlags"]))
    if layout & CUSTOMER_AT_END or family == 0xE0:
        rule(customer + size == rom, "customerBlockAddress {} + customerBlockSize {} is not romSize {} (the customer "
             "block is the top of the flash)".format(c["customerBlockAddress"], size, rom))
    if product != 0:
        rule(product >= customer + size, "productBlockAddress {} lies inside the customer block".format(
            c["productBlockAddress"]))
    if layout & EEP_AFTER_ROM:
        rule(rom + eep <= limits["mainImage"], "romSize + eepSize {} does not fit the main image ({})".format(
            rom + eep, limits["mainImage"]))
    if arm:
        rule(eep > 0 and eep_end == eep_start + eep - 1, "eepEndAddress {} is not eepStartAddress {} + eepSize {} - 1"
             .format(c["eepEndAddress"], c["eepStartAddress"], eep))
        rule(eep_end < option_block < customer and customer + size <= product < fourth,
             "the blocks are not in the order EEPROM, option, customer, product, fourth")
    else:
        rule(option_block == fourth == eep_start == eep_end == 0,
             "optionBlockAddress, fourthBlockAddress, eepStartAddress and eepEndAddress are the ARM-class chips' "
             "and 0x0000 for the others")

    # The fields inside the part of the customer image that is transferred.
    area = min(transfer, limits["customerImage"])
    high = c["optionByteCount"] == 8 or any(number(b) for b in c["defaultOptionBytesHigh"])
    for field, offset, length in (("optionOffset", c["optionOffset"], 4),
                                  ("the option bytes 4 to 7", HIGH_OPTION_OFFSET if high else 0, 4),
                                  ("protectionOffset", c["protectionOffset"], 16),
                                  ("the security byte", SECURITY_BYTE, 1),
                                  ("secureCodeOffset", c["secureCodeOffset"], 6),
                                  ("serialNumberOffset", c["serialNumberOffset"], 4),
                                  ("customerIdOffset", c["customerIdOffset"], 4)):
        rule(offset + length <= area, "{} ({} bytes at {}) lies beyond customerTransferSize {}".format(
            field, length, offset, transfer))


def check_catalogue(data, schema):
    """Returns the reasons the data breaks the catalogue's rules (the schema already holds)."""
    errors = []
    defs = schema["$defs"]
    limits = {"mainImage": defs["chip"]["properties"]["romSize"]["maximum"],
              "customerImage": defs["chip"]["properties"]["customerBlockSize"]["maximum"],
              "bitPanelEditors": set(defs["bitPanelEditor"]["enum"])}
    series_of = {}   # series name -> series
    listed = {}      # chip name -> (series name, chip)
    for i, series in enumerate(data["series"]):
        if series["name"] in series_of:
            errors.append('series[{}]: the series "{}" is there twice'.format(i, series["name"]))
        series_of[series["name"]] = series
        for k, chip in enumerate(series["chips"]):
            where = "series[{}] ({}).chips[{}] ({})".format(i, series["name"], k, chip["name"])
            if chip["name"] in listed:
                errors.append('{}: the chip {} is listed before, in the series "{}" (names are unique)'.format(
                    where, chip["name"], listed[chip["name"]][0]))
            else:
                listed[chip["name"]] = (series["name"], chip)
            check_chip(chip, series["class"], where, limits, errors)

    rules = data["typedNames"]["rules"]
    for i, r in enumerate(rules):
        where = "typedNames.rules[{}] ({} {})".format(i, r["series"], " ".join(r["patterns"]))
        series = series_of.get(r["series"])
        if series is None:
            errors.append('{}: "{}" is not a series of the file'.format(where, r["series"]))
            continue
        for key in ("like", "optionsLike"):
            if key in r and listed.get(r[key], ("",))[0] != r["series"]:
                errors.append('{}: {} {} is not a chip of the series "{}"'.format(where, key, r[key], r["series"]))
        arm = series["class"] == "arm"
        if (r["optionEditor"] in limits["bitPanelEditors"]) != arm:
            errors.append("{}: optionEditor {}: the ARM-class chips take a bit-panel editor, the others none or an "
                          "option dialog".format(where, show(r["optionEditor"])))
    for series in data["series"]:
        own = [r for r in rules if r["series"] == series["name"]]
        catch_all = [k for k, r in enumerate(own) if r["patterns"] == ["*"]]
        if catch_all != [len(own) - 1]:
            errors.append('typedNames.rules: the last rule of the series "{}", and only it, must have the one pattern '
                          '"*" (it describes every name no other rule takes)'.format(series["name"]))
    return errors


def load(data_path, schema_path):
    try:
        schema = read_json(schema_path)
    except Refused as e:
        raise OSError("the schema {}: {}".format(schema_path, e.args[0][0]))
    data = read_json(data_path)
    errors = []
    check_schema(data, schema, "", schema, errors)
    if errors:
        raise Refused(errors)
    errors = check_catalogue(data, schema)
    if errors:
        raise Refused(errors)
    return data


# ---------------------------------------------------------------------------------------------
# Writing

def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def editor(name):
    return "OptionEditor::" + (name or "None")


def bytes4(values):
    return "{" + ", ".join(values) + "}"


def chip_rows(data):
    """(series index, series, chip) of every listed chip in file order."""
    for s, series in enumerate(data["series"]):
        for chip in series["chips"]:
            yield s, series, chip


def core_records(data, source):
    out = [GENERATED_NOTE.format(source),
           "// Rows of a ChipDescriptor array, every listed chip in list order.\n"]
    for s, series, c in chip_rows(data):
        cls = series["class"]
        arm = cls == "arm"
        out.append(
            "{{.name = {name}, .seriesIndex = {s}, .familyCode = {familyCode}, .subFamilyCode = {subFamilyCode},\n"
            " .romSize = {romSize}, .eepSize = {eepSize}, .isArm = {arm}, .isOtp = {otp}, .hasPasswordRows = {psw},\n"
            " .blankIsZero = {blank}, .needsFlashDriver = {arm},\n"
            " .customerBlockSize = {customerBlockSize}, .customerTransferSize = {customerTransferSize},\n"
            " .customerBlockAddress = {customerBlockAddress}, .productBlockAddress = {productBlockAddress},\n"
            " .optionBlockAddress = {optionBlockAddress}, .fourthBlockAddress = {fourthBlockAddress},\n"
            " .eepStartAddress = {eepStartAddress}, .eepEndAddress = {eepEndAddress},\n"
            " .optionByteCount = {optionByteCount}, .optionOffset = {optionOffset}, .sectorCount = {sectorCount},\n"
            " .protectionOffset = {protectionOffset}, .secureCodeOffset = {secureCodeOffset},\n"
            " .modeFlags = {modeFlags}, .operationFlags = {operationFlags}, .layoutFlags = {layoutFlags},\n"
            " .defaultTck = {defaultTck}, .powerOnDelay = {powerOnDelay}, .serialNumberOffset = {serialNumberOffset},\n"
            " .customerIdOffset = {customerIdOffset}, .constantWordA = {constantWordA},\n"
            " .constantWordB = {constantWordB}, .interfaceVoltage = {voltage},\n"
            " .defaultOptionBytes = {opt}, .defaultOptionBytesHigh = {high},\n"
            " .optionEditor = {editor}, .flashDriver = {driver}}},\n".format_map(dict(
                c, name=c_string(c["name"]), s=s, arm=str(arm).lower(), otp=str(cls.startswith("otp")).lower(),
                psw=str(cls == "otpSh69p").lower(), blank=str(c["blankIsZero"]).lower(),
                voltage="InterfaceVoltage::V3_3" if c["interfaceVoltage"] == "3.3" else "InterfaceVoltage::V5_0",
                opt=bytes4(c["defaultOptionBytes"]), high=bytes4(c["defaultOptionBytesHigh"]),
                editor=editor(c["optionEditor"]), driver=c_string(c["flashDriver"] or ""))))
    return "".join(out)


def core_rules(data, source):
    index = {}
    for k, (s, series, chip) in enumerate(chip_rows(data)):
        index[chip["name"]] = k
    series_index = {series["name"]: s for s, series in enumerate(data["series"])}
    out = [GENERATED_NOTE.format(source), "\n// The series in list order.\n",
           "constexpr size_t kSeriesInData = {};\n".format(len(data["series"])),
           "constexpr std::array<SeriesInfo, kSeriesCount> kSeries{{\n"]
    for series in data["series"]:
        out.append("    {{{}, {}, ChipClass::{}}},\n".format(c_string(series["name"]), series["familyCode"],
                                                            CLASS_CODES[series["class"]]))
    out.append("}}}};\n\nconstexpr size_t kChipRecordCount = {};\n".format(len(index)))
    out.append("\n// The typed-name rules, one row per pattern, in the file's order.\nconstexpr TypedNameRule "
               "kTypedNameRules[] = {\n")
    for r in data["typedNames"]["rules"]:
        codes = r["romSize"] == "romSizeCodes"
        for pattern in r["patterns"]:
            out.append("    {{.series = {}, .pattern = {}, .like = {}, .optionsLike = {}, .romSizeFromCodes = {},\n"
                       "     .romSize = {}, .eepSize = {}, .optionEditor = {}}},\n".format(
                           series_index[r["series"]], c_string(pattern), index[r["like"]],
                           index[r.get("optionsLike", r["like"])], str(codes).lower(), 0 if codes else r["romSize"],
                           r["eepSize"], editor(r["optionEditor"])))
    codes = data["typedNames"]["romSizeCodes"]
    out.append("};\n\n// The ROM size a character of a typed name stands for.\n")
    out.append("constexpr size_t kRomSizeCodeIndex = {};\n".format(codes["position"] - 1))
    out.append("constexpr uint32_t kRomSizeOtherwise = {};\n".format(codes["otherwise"]))
    out.append("constexpr RomSizeCode kRomSizeCodes[] = {\n")
    for code, size in codes["sizes"].items():
        out.append("    {{{}, {}}},\n".format("'\\''" if code == "'" else "'\\\\'" if code == "\\" else
                                                "'{}'".format(code), size))
    out.append("};\n\n// The flash driver of a typed ARM-class name by its beginning.\n")
    out.append("constexpr DriverRule kDriverRules[] = {\n")
    for d in data["typedNames"]["flashDrivers"]:
        for pattern in d["patterns"]:
            out.append("    {{{}, {}}},\n".format(c_string(pattern), c_string(d["flashDriver"])))
    out.append("};\n")
    return "".join(out)


def sim_rows(data, source):
    out = [GENERATED_NOTE.format(source), "// Rows of the simulator's KnownChip array, every listed chip.\n"]
    for s, series, c in chip_rows(data):
        out.append(
            "{{.name = {name}, .family = {familyCode}, .subFamily = {subFamilyCode}, .optionByteCount = "
            "{optionByteCount},\n .sectorCount = {sectorCount}, .romSize = {romSize}, .customerBlockSize = "
            "{customerBlockSize}, .eepSize = {eepSize},\n .eepStart = {eepStartAddress}, .customerBlockAddress = "
            "{customerBlockAddress}, .productBlockAddress = {productBlockAddress},\n .optionBlockAddress = "
            "{optionBlockAddress}, .fourthBlockAddress = {fourthBlockAddress}, .constantWordA = {constantWordA},\n"
            " .constantWordB = {constantWordB}, .secureCodeOffset = {secureCodeOffset}, .serialNumberOffset = "
            "{serialNumberOffset},\n .modeFlags = {modeFlags}, .operationFlags = {operationFlags}, .layoutFlags = "
            "{layoutFlags}, .armClass = {arm},\n .throughFlashDriver = {driver}}},\n".format_map(dict(
                c, name=c_string(c["name"]), arm=str(series["class"] == "arm").lower(),
                driver=str(c["flashDriver"] is not None).lower())))
    return "".join(out)


def write(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, temp = tempfile.mkstemp(prefix=".chip_tables.", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


def main(argv):
    if len(argv) < 4 or argv[3] not in ("--check", "--core", "--sim") or len(argv) != (4 if argv[3] == "--check"
                                                                                       else 5):
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    data_path, schema_path, mode = argv[1], argv[2], argv[3]
    source = os.path.basename(data_path)
    try:
        data = load(data_path, schema_path)
        if mode == "--core":
            write(os.path.join(argv[4], "chip_records.inc"), core_records(data, source))
            write(os.path.join(argv[4], "chip_rules.inc"), core_rules(data, source))
        elif mode == "--sim":
            write(argv[4], sim_rows(data, source))
    except Refused as e:
        for reason in e.args[0]:
            sys.stderr.write("{}: {}\n".format(data_path, reason))
        sys.stderr.write("{}: refused, nothing written\n".format(data_path))
        return 1
    except OSError as e:
        sys.stderr.write("chip_tables.py: {}\n".format(e))
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
