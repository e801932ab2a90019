"""The resources of a Windows executable (PE32+), read from the file: the application
manifest and the version information.

    peresources.py talviren.exe      prints both

resources(path) gives {(type, name, language): bytes}; manifest(path) the manifest's text;
version_info(path) the fixed file version and the strings of each string table.
"""

import struct
import sys

RT_VERSION = 16
RT_MANIFEST = 24


class FormatError(ValueError):
    pass


def _sections(data):
    if data[:2] != b"MZ":
        raise FormatError("not an executable (no MZ header)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise FormatError("no PE header")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    sections = []
    for i in range(count):
        virtual_size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        sections.append((rva, max(virtual_size, raw_size), raw))
    return sections, resource_rva, resource_size


def _offset(sections, rva):
    for start, size, raw in sections:
        if start <= rva < start + size:
            return raw + rva - start
    raise FormatError(f"address {rva:#x} in no section")


def resources(path):
    with open(path, "rb") as f:
        data = f.read()
    sections, root_rva, size = _sections(data)
    if not root_rva or not size:
        return {}
    root = _offset(sections, root_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
            if name & 0x80000000:
                at = root + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", data, at)[0]
                name = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, target

    found = {}
    for kind, kinds in entries(root):
        for name, names in entries(root + (kinds & 0x7FFFFFFF)):
            for language, leaf in entries(root + (names & 0x7FFFFFFF)):
                rva, length = struct.unpack_from("<II", data, root + leaf)
                at = _offset(sections, rva)
                found[(kind, name, language)] = data[at:at + length]
    return found


def manifest(path):
    """The text of the manifest CreateProcess reads (RT_MANIFEST 1), or None."""
    for (kind, name, _), data in resources(path).items():
        if kind == RT_MANIFEST and name == 1:
            return data.decode("utf-8-sig")
    return None


def _block(data, at):
    """One node of a version resource: (key, value, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_at:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        node = _block(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, end


def version_info(path):
    """{"file": (a, b, c, d), "product": (a, b, c, d), "tables": {"040C04B0": {key: text}},
    "translations": [(language, codepage)]}, or None without a version resource."""
    data = next((d for (kind, name, _), d in resources(path).items()
                 if kind == RT_VERSION and name == 1), None)
    if data is None:
        return None
    key, fixed, children, _ = _block(data, 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        raise FormatError("no VS_VERSION_INFO")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != 0xFEEF04BD:
        raise FormatError("no VS_FIXEDFILEINFO")

    def four(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    info = {"file": four(file_ms, file_ls), "product": four(product_ms, product_ls),
            "tables": {}, "translations": []}
    for key, _, nodes, _ in children:
        if key == "StringFileInfo":
            for table, _, strings, _ in nodes:
                info["tables"][table] = {k: v for k, v, _, _ in strings}
        elif key == "VarFileInfo":
            for _, value, _, _ in nodes:
                info["translations"] += list(struct.iter_unpack("<HH", value))
    return info


if __name__ == "__main__":
    print(manifest(sys.argv[1]))
    print(version_info(sys.argv[1]))
