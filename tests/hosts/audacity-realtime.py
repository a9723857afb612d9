"""Drissel as a realtime effect on an Audacity track, which Audacity saves with the project and
applies when it exports (src/export/Export.cpp, GetEffectStages, tag Audacity-3.2.4). In three
steps, with Audacity started afresh for the first and the last:
  audacity-realtime.py save FOLDER     makes the three-second chirp, saves FOLDER/realtime.aup3
                                       and exports the chirp as FOLDER/realtime-input.wav
  audacity-realtime.py add FOLDER      puts Drissel on the project's track as a realtime effect
                                       with the settings below, as its realtime effects panel does
  audacity-realtime.py export FOLDER   opens the project, exports it and checks the result
The dry share of the first samples must be 1 - Mix (the grains and the room are silent that
early), and the rest must carry the grains. Prints what it measured; exit status 1 if wrong.
  audacity-realtime.py record FOLDER   with Audacity on a JACK server: opens the project and
                                       records a new track while the project plays, its JACK
                                       outputs connected to its inputs, so that the recording is
                                       what the realtime effect played (scripts/audacity-realtime-jack.sh)"""
import math
import os
import sys

from wavdata import samples

PLUGIN_ID = "Effect_LV2_Pellwick_Drissel_https://pellwick.example/plugins/drissel"
MIX = 0.6
# Every input control of the LV2, by the names Audacity keys them with (it takes the settings
# only when it finds them all), in the ports' own units.
SETTINGS = [("Free Wheeling", 0), ("Enabled", 1), ("Freeze", 0), ("Reverse", 0), ("Grain Count", 32),
            ("Size", 400), ("Pitch Mode", 2), ("Pitch", 0), ("Pitch Direction", 0), ("Pitch Rand", 30),
            ("Shape", 2), ("Feedback", 30), ("Space", 25), ("Mix", MIX * 100)]

step, folder = sys.argv[1], sys.argv[2]
project = os.path.join(folder, "realtime.aup3")

if step == "add":
    from audacity_project import add_realtime_effect
    add_realtime_effect(project, PLUGIN_ID, "1.0.0", [(name, repr(float(value))) for name, value in SETTINGS])
    sys.exit(0)

from audacity_pipe import chirp_track, command

if step == "save":
    # Audacity would ask in a window of its own whether to replace an earlier project.
    for leftover in (project, project + "-wal", project + "-shm"):
        if os.path.exists(leftover):
            os.remove(leftover)
    chirp_track()
    command(f'Export2: Filename="{os.path.join(folder, "realtime-input.wav")}" NumChannels=2')
    command(f'SaveProject2: Filename="{project}"')
    sys.exit(0)

if step == "record":
    import record_loopback
    record_loopback.record(command, project, os.path.join(folder, "realtime-input.wav"),
                           os.path.join(folder, "realtime-recorded.wav"), MIX)

command(f'OpenProject2: Filename="{project}"')
output = os.path.join(folder, "realtime-output.wav")
command(f'Export2: Filename="{output}" NumChannels=2')
dry, wet = samples(os.path.join(folder, "realtime-input.wav")), samples(output)

first = range(2, 2 * 400)  # interleaved frames 1 to 399
gain = sum(dry[i] * wet[i] for i in first) / sum(dry[i] * dry[i] for i in first)
# What is left once the dry share is taken out, from the second second on: the grains.
rest = range(2 * 44100, min(len(dry), len(wet)))
grains = math.sqrt(sum((wet[i] - (1 - MIX) * dry[i]) ** 2 for i in rest) / max(1, len(rest)))
grains_db = 20 * math.log10(max(grains, 1e-12))
ok = len(wet) == len(dry) and abs(gain - (1 - MIX)) < 1e-3 and grains_db > -40
print(f"realtime effect: {len(wet) // 2} frames exported, dry share of the first 400 {gain:.4f} "
      f"(Mix {MIX:.0%}: {1 - MIX:.4f}), the grains from the second second on at {grains_db:.1f} dBFS RMS"
      + ("" if ok else "  WRONG"))
sys.exit(0 if ok else 1)
