"""Adds a realtime effect to a track of a saved Audacity 3.2 project (.aup3), as Audacity's own
realtime effects panel would: the project file is an SQLite database whose "project" row holds
the document as Audacity's binary XML (src/ProjectSerializer.cpp, tag Audacity-3.2.4): a name
dictionary ("dict": the character size, then each name with its two-byte ID) and the encoded
document ("doc": one type byte per field, then the name's ID and the value). The effect goes
into the first wave track, as the element

  <effects active="1"><effect active="1" id="PLUGIN ID" version="..."><parameters>
    <parameter name="PORT NAME" value="VALUE"/>...</parameters></effect></effects>

which Audacity writes for a track's realtime effects and reads back on opening."""
import sqlite3
import struct
import sys

FT_CHAR_SIZE, FT_START_TAG, FT_END_TAG, FT_STRING, FT_INT, FT_BOOL, FT_LONG, FT_LONG_LONG, FT_SIZE_T, \
    FT_FLOAT, FT_DOUBLE, FT_DATA, FT_RAW, FT_PUSH, FT_POP, FT_NAME = range(16)

# The bytes after the type byte and the name's ID, for fields of a fixed size.
FIXED = {FT_INT: 4, FT_BOOL: 1, FT_LONG: 4, FT_LONG_LONG: 8, FT_SIZE_T: 4, FT_FLOAT: 8, FT_DOUBLE: 12}


def read_dictionary(data):
    """The character size and the names by ID."""
    position, char_size, names = 0, None, {}
    while position < len(data):
        kind = data[position]
        if kind == FT_CHAR_SIZE:
            char_size = data[position + 1]
            position += 2
        elif kind == FT_NAME:
            name_id, length = struct.unpack_from("<HH", data, position + 1)
            names[name_id] = data[position + 5:position + 5 + length]
            position += 5 + length
        else:
            sys.exit(f"unexpected field {kind} in the project's name dictionary")
    return char_size, names


def fields(doc):
    """(type, name ID, offset) of every field of the document, in order."""
    position = 0
    while position < len(doc):
        kind, start = doc[position], position
        name_id = None
        if kind in (FT_START_TAG, FT_END_TAG):
            name_id = struct.unpack_from("<H", doc, position + 1)[0]
            position += 3
        elif kind == FT_STRING:
            name_id, length = struct.unpack_from("<Hi", doc, position + 1)
            position += 7 + length
        elif kind in FIXED:
            name_id = struct.unpack_from("<H", doc, position + 1)[0]
            position += 3 + FIXED[kind]
        elif kind in (FT_DATA, FT_RAW):
            position += 5 + struct.unpack_from("<i", doc, position + 1)[0]
        elif kind in (FT_PUSH, FT_POP):
            position += 1
        elif kind == FT_NAME:
            position += 5 + struct.unpack_from("<H", doc, position + 3)[0]
        else:
            sys.exit(f"unknown field type {kind} at {position} of the project's document")
        yield kind, name_id, start


def add_realtime_effect(project, plugin_id, version, parameters):
    database = sqlite3.connect(project)
    dictionary, doc = database.execute("SELECT dict, doc FROM project WHERE id = 1").fetchone()
    char_size, names = read_dictionary(dictionary)
    encoding = {1: "utf-8", 2: "utf-16-le", 4: "utf-32-le"}[char_size]
    ids = {name.decode(encoding): name_id for name_id, name in names.items()}

    dictionary = bytearray(dictionary)

    def name_id(name):
        if name not in ids:
            ids[name] = max(ids.values(), default=-1) + 1
            encoded = name.encode(encoding)
            dictionary.extend(struct.pack("<BHH", FT_NAME, ids[name], len(encoded)) + encoded)
        return ids[name]

    def tag(kind, name):
        return struct.pack("<BH", kind, name_id(name))

    def text(name, value):
        encoded = value.encode(encoding)
        return struct.pack("<BHi", FT_STRING, name_id(name), len(encoded)) + encoded

    def switch(name, value):
        return struct.pack("<BHB", FT_BOOL, name_id(name), 1 if value else 0)

    element = tag(FT_START_TAG, "effects") + switch("active", True)
    element += tag(FT_START_TAG, "effect") + switch("active", True) + text("id", plugin_id) + text("version", version)
    element += tag(FT_START_TAG, "parameters")
    for name, value in parameters:
        element += tag(FT_START_TAG, "parameter") + text("name", name) + text("value", value) + tag(FT_END_TAG, "parameter")
    element += tag(FT_END_TAG, "parameters") + tag(FT_END_TAG, "effect") + tag(FT_END_TAG, "effects")

    wave_track = ids.get("wavetrack")
    end = next((start for kind, found, start in fields(doc) if kind == FT_END_TAG and found == wave_track), None)
    if end is None:
        sys.exit(f"{project}: no wave track")
    doc = doc[:end] + element + doc[end:]
    database.execute("UPDATE project SET dict = ?, doc = ? WHERE id = 1", (bytes(dictionary), doc))
    database.commit()
    database.close()
