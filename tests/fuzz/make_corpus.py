#!/usr/bin/env python3
"""Writes the seed inputs of the frame fuzzer into corpus/ beside this script.

Each seed is one frame recipe in the layout frame_fuzzer.cpp reads: feature selector [, feature
type], flags, index, grey view, colour view, shapes, pixel bytes. The seeds start the fuzzer from
every kind of frame it should reach: processable ones of many sizes for each feature type, frames
the check refuses, unknown feature types, a missing index and a grey view sharing the colour
buffer. Rerun after changing the layout; inputs that once failed are added by hand, not here.
"""
import pathlib
import struct

CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F, CV_16F = range(8)
CANNY, LINES, CIRCLES = 0, 1, 2
CONTINUOUS, REGION, THREE_D = 0, 1, 2
OTHER_INDEX, GREY_OVER_COLOUR = 1, 2


def feature(value):
    if value in (CANNY, LINES, CIRCLES):
        return bytes([value])
    return bytes([3]) + struct.pack(">i", value)


def view(rows, cols, depth=CV_8U, channels=1, layout=CONTINUOUS, margins=(0, 0, 0, 0)):
    data = bytes([rows, cols, depth | (channels - 1) << 3, layout])
    return data + bytes(margins) if layout == REGION else data


def shapes(*items):
    """items: (kind, ax, ay, bx, by); kind bit 0 white, bit 1 circle, bit 2 filled."""
    return bytes([len(items)]) + b"".join(bytes(item) for item in items)


def pixels(count, seed):
    state = seed
    out = bytearray()
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(state >> 16 & 0xFF)
    return bytes(out)


def frame(feature_type, grey, colour, flags=0, index=5, drawn=shapes(), noise=64, seed=1,
          background=None):
    fill = pixels(noise, seed) if background is None else bytes([background])
    return feature(feature_type) + bytes([flags, index]) + grey + colour + drawn + fill


def pair(rows, cols, **kwargs):
    return view(rows, cols, **kwargs), view(rows, cols, channels=3, **kwargs)


# Long bright strokes, one along the top edge, and large rings and discs: enough for both detectors
# to find segments and circles on the half-size copy, so that the drawing code runs too.
SCENE = shapes((1, 0, 2, 250, 2), (9, 10, 180, 240, 40), (25, 200, 10, 20, 190), (3, 70, 70, 100, 0),
               (7, 180, 140, 70, 0), (11, 128, 100, 200, 0))

# Discs the circle detector accepts: radius 30 to 40 full-size pixels on a plain dark background.
DISCS = shapes((7, 60, 60, 60, 0), (7, 180, 70, 70, 0), (7, 120, 150, 64, 0), (3, 40, 160, 56, 0))

SEEDS = {}
for name, ftype in (("edge", CANNY), ("lines", LINES), ("circles", CIRCLES)):
    SEEDS[f"{name}-255x200-scene"] = frame(ftype, *pair(200, 255), drawn=SCENE)
    SEEDS[f"{name}-255x200-discs"] = frame(ftype, *pair(200, 255), drawn=DISCS, background=40)
    SEEDS[f"{name}-240x180-scene-region"] = frame(
        ftype, *pair(180, 240, layout=REGION, margins=(7, 1, 3, 6)), drawn=SCENE, seed=3)
    SEEDS[f"{name}-64x48-region"] = frame(
        ftype, *pair(48, 64, layout=REGION, margins=(2, 3, 5, 7)), drawn=SCENE, seed=2)
    for rows, cols in ((1, 1), (1, 255), (255, 1), (2, 2), (3, 5), (15, 40), (16, 49), (16, 96),
                       (24, 12), (100, 50)):
        SEEDS[f"{name}-{cols}x{rows}"] = frame(ftype, *pair(rows, cols), seed=rows * cols)
    SEEDS[f"{name}-grey-over-colour"] = frame(
        ftype, view(40, 40), view(40, 40, channels=3), flags=GREY_OVER_COLOUR, drawn=SCENE)
    SEEDS[f"{name}-refused-colour-8uc4"] = frame(ftype, view(30, 40), view(30, 40, channels=4))
    SEEDS[f"{name}-refused-grey-16u"] = frame(ftype, view(30, 40, CV_16U), view(30, 40, channels=3))
    SEEDS[f"{name}-refused-sizes"] = frame(ftype, view(30, 40), view(40, 30, channels=3))
    SEEDS[f"{name}-refused-3d"] = frame(ftype, view(8, 9, layout=THREE_D), view(8, 9, channels=3))

SEEDS["refused-colour-16f-region"] = frame(
    CANNY, view(20, 20), view(20, 20, CV_16F, 3, REGION, (1, 1, 1, 1)))
SEEDS["refused-colour-64f"] = frame(LINES, view(20, 20), view(20, 20, CV_64F, 3))
SEEDS["empty-grey"] = frame(CANNY, view(0, 20), view(20, 20, channels=3))
SEEDS["empty-colour-region"] = frame(CIRCLES, view(20, 20), view(20, 0, channels=3, layout=REGION,
                                                                 margins=(1, 2, 3, 4)))
SEEDS["missing-index"] = frame(CANNY, *pair(32, 32), flags=OTHER_INDEX, index=0x80)
for value in (-1, 3, 7, -(2**31), 2**31 - 1):
    SEEDS[f"feature-type-{value}"] = frame(value, *pair(24, 32))

corpus = pathlib.Path(__file__).resolve().parent / "corpus"
corpus.mkdir(exist_ok=True)
for name, data in SEEDS.items():
    (corpus / name).write_bytes(data)
print(f"wrote {len(SEEDS)} seeds to {corpus.name}/")
