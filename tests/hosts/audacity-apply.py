"""Drives a running Audacity through its scripting pipe (mod-script-pipe): makes a three-second
chirp, applies Drissel to the selection with two of its factory presets, exports each result and
checks that the dry share of the first samples is what the preset's Mix says (the grains and
the room are silent that early). Prints what it measured; exit status 1 if a value is wrong."""
import os
import sys

from audacity_pipe import chirp_track, command
from wavdata import samples

folder = sys.argv[1]


def export(name):
    path = os.path.join(folder, name)
    command(f'Export2: Filename="{path}" NumChannels=2')
    command("SelectAll:")
    command("RemoveTracks:")
    return samples(path)


chirp_track()
dry = export("input.wav")
failed = False
# Mix of the two presets, from the bundle's description: the dry share is 1 - Mix.
for preset, mix in (("Echo Taps", 0.45), ("Default", 0.2)):
    chirp_track()
    command(f'Drissel: Use_Preset="Factory Preset:{preset}"')
    wet = export(preset.replace(" ", "-") + ".wav")
    first = range(2, 2 * 400)  # interleaved frames 1 to 399
    gain = sum(dry[i] * wet[i] for i in first) / sum(dry[i] * dry[i] for i in first)
    ok = abs(gain - (1 - mix)) < 1e-3 and len(wet) == len(dry)
    failed |= not ok
    print(f'"{preset}": {len(wet) // 2} frames, dry share of the first 400 {gain:.4f} (Mix {mix:.0%}: {1 - mix:.4f})'
          + ("" if ok else "  WRONG"))
sys.exit(1 if failed else 0)
