#!/usr/bin/env python3
"""Packs a raw tables directory into one input of the fuzz_tables and fuzz_decompile harnesses
(see table_framing.h): python3 fuzz/pack_tables.py DIR OUT"""
import pathlib
import struct
import sys

NAMES = ["scenes.bin", "materials.bin", "presets.bin", "timeline.bin", "textures.bin", "font.bin"]

def main():
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    tables = [(src / n).read_bytes() if (src / n).exists() else b"" for n in NAMES]
    out.write_bytes(struct.pack("<6I", *map(len, tables)) + b"".join(tables))

if __name__ == "__main__":
    main()
