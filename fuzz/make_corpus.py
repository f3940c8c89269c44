#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made only from our own files: the test fixtures (tests/data),
the content sources (content/) and the built content library (Data.cdf).

Usage: fuzz/make_corpus.py CORPUS_DIR SEED_IMAGES_TOOL [DATA_CDF]

Writes CORPUS_DIR/<target>/ for every target of fuzz/CMakeLists.txt. Seeds keep to the byte layout each
target expects (see the comment at the top of each fuzz_<target>.cpp); files larger than MAX_SEED are
left out or, for project files, packed again without their large pictures, so that the fuzzers stay fast.
"""
import hashlib
import io
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAX_SEED = 96 * 1024
PROJECT_EXTENSIONS = (".vpf", ".vtf", ".ctf")
# fuzz_image.cpp: the first byte picks the extension in this order, the second the way of reading.
IMAGE_EXTENSIONS = [".jpg", ".png", ".tif", ".gif", ".bmp", ".webp", ".svg", ".tga", ".mask"]
IMAGE_READ_MODES = 5
IMAGE_SUFFIX_INDEX = {".jpeg": 0, ".jpg": 0, ".png": 1, ".tiff": 2, ".tif": 2, ".gif": 3, ".bmp": 4,
                      ".webp": 5, ".svg": 6, ".tga": 7, ".mask": 8, ".frame": 0}
# fuzz_content_files.cpp: the first byte picks the kind in this order; son files go by their root tag.
CONTENT_ROOTS = {"Gradient": 0, "TGR32_FrameBitmap": 1, "TGR32_Shape": 2, "TGR32_TextCollection": 3,
                 "ManagerPreset": 4, "ManagerFolder": 5}
GREETINGS_KIND = 6


class Corpus:
    def __init__(self, folder):
        self.folder = folder
        self.counts = {}

    def add(self, target, data):
        if not data or len(data) > MAX_SEED:
            return
        path = os.path.join(self.folder, target)
        os.makedirs(path, exist_ok=True)
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(path, name), "wb") as out:
            out.write(data)
        self.counts[target] = self.counts.get(target, 0) + 1


def source_files():
    """(name, bytes) of every file of tests/data and content/."""
    for top in ("tests/data", "content"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                with open(os.path.join(folder, name), "rb") as f:
                    yield name, f.read()


def library_files(data_cdf):
    """(name, bytes) of every item of the content library, and of the project files inside it."""
    if not data_cdf:
        return
    with zipfile.ZipFile(data_cdf) as z:
        for info in z.infolist():
            if not info.is_dir():
                yield info.filename, z.read(info)


def son_root(data):
    """The root tag's name of a son file; None for anything else."""
    found = re.match(rb"\s*(?:<\?xml[^>]*\?>\s*)?<([^\s/>!?]+)", data)
    return found.group(1).decode("utf-8", "replace") if found else None


def small_project(data):
    """A project file packed again with only its small entries, and all its entries as (name, bytes);
    (None, []) when it is no zip file."""
    try:
        source = zipfile.ZipFile(io.BytesIO(data))
    except zipfile.BadZipFile:
        return None, []
    out = io.BytesIO()
    entries = []
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as packed:
        for info in source.infolist():
            entry = source.read(info)
            entries.append((info.filename, entry))
            if len(entry) <= MAX_SEED // 4:
                packed.writestr(info.filename, entry)
    return out.getvalue(), entries


def add_file(corpus, name, data, pictures):
    lower = name.lower()
    extension = os.path.splitext(lower)[1]
    if extension in PROJECT_EXTENSIONS:
        packed, entries = small_project(data)
        for target in ("archive", "project", "render"):
            corpus.add(target, packed)
        for entry_name, entry in entries:
            add_file(corpus, entry_name, entry, pictures)
        return
    if extension == ".cur":
        corpus.add("cursor", data)
        return
    if extension in IMAGE_SUFFIX_INDEX:
        pictures.append((name, data))
    root = son_root(data)
    if root:
        corpus.add("son", data)
        if root in CONTENT_ROOTS:
            corpus.add("content_files", bytes([CONTENT_ROOTS[root]]) + data)
        if root.startswith("TGR32_") and root.endswith(("Project", "ProjectView")):
            for target in ("project", "render"):
                corpus.add(target, data)
    elif extension == ".txt" and "/Content/" in "/" + name.replace(os.sep, "/"):
        corpus.add("content_files", bytes([GREETINGS_KIND]) + data)


def add_image(corpus, extension, data, modes=range(IMAGE_READ_MODES)):
    """One seed per way of reading in modes, each with its own parameter byte."""
    index = IMAGE_SUFFIX_INDEX[extension]
    for mode in modes:
        corpus.add("image", bytes([index, mode, 0x29 + 37 * mode]) + data)


def cursor_from(picture, extension):
    """A ".cur" file (an icon directory of type 2, hot spot 3, 5) around a PNG or a BMP seed picture;
    None for other formats."""
    if extension == ".png":
        payload, width, height = picture, picture[19], picture[23]
    elif extension == ".bmp" and picture[:2] == b"BM":
        dib = bytearray(picture[14:])
        width, height = dib[4], dib[8]
        struct.pack_into("<i", dib, 8, 2 * height)  # the colour rows, then the transparency mask
        mask_row = ((width + 31) // 32) * 4
        payload = bytes(dib) + bytes(mask_row * height)
    else:
        return None
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 3, 5, len(payload), 6 + 16)
    return struct.pack("<HHH", 0, 2, 1) + entry + payload


def add_pictures(corpus, pictures, seed_tool):
    """Pictures small enough go in as they are; every picture also gives small copies in each format."""
    with tempfile.TemporaryDirectory() as folder:
        sources = []
        for number, (name, data) in enumerate(pictures):
            extension = os.path.splitext(name.lower())[1]
            # The library's pictures are many: each is read one way; the small copies below every way.
            add_image(corpus, extension, data, [number % IMAGE_READ_MODES])
            if extension == ".svg":
                continue
            path = os.path.join(folder, "%d%s" % (number, extension))
            with open(path, "wb") as f:
                f.write(data)
            sources.append(path)
        out = os.path.join(folder, "seeds")
        os.makedirs(out)
        if sources:
            subprocess.run([seed_tool, out] + sources[:40], check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        for name in sorted(os.listdir(out)):
            with open(os.path.join(out, name), "rb") as f:
                picture = f.read()
            add_image(corpus, os.path.splitext(name)[1], picture)
            corpus.add("cursor", cursor_from(picture, os.path.splitext(name)[1]))


def add_syntax_seeds(corpus):
    """Seeds that show the formats' corners the fixtures do not: escaped names, base64 values, nesting."""
    corpus.add("son", b'<PageFormat v="x"><Width v="210,5"/><_ n="a b" v="&#10;"/><C vb="QQBCAA=="/></PageFormat>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Project.son", "<Root/>")
        z.writestr("images/a.bin", bytes(range(256)) * 4)
        z.writestr("folder/", "")
    corpus.add("archive", out.getvalue())
    corpus.add("image", bytes([6, 0, 0]) + b'<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">'
               b'<linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient>'
               b'<path d="M0 0L20 10z" fill="url(#g)"/><text x="1" y="9">A</text></svg>')


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    corpus = Corpus(sys.argv[1])
    data_cdf = sys.argv[3] if len(sys.argv) == 4 else None
    pictures = []
    for name, data in list(source_files()) + list(library_files(data_cdf)):
        add_file(corpus, name, data, pictures)
    add_pictures(corpus, pictures, sys.argv[2])
    add_syntax_seeds(corpus)
    for target in sorted(corpus.counts):
        print("%-14s %5d seeds" % (target, corpus.counts[target]))


if __name__ == "__main__":
    main()
