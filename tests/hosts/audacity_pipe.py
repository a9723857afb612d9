"""Audacity's scripting pipe (mod-script-pipe), as the Audacity tests drive a running Audacity."""
import os
import sys

uid = os.getuid()
to_pipe = open(f"/tmp/audacity_script_pipe.to.{uid}", "w")
from_pipe = open(f"/tmp/audacity_script_pipe.from.{uid}", "r")


def command(text):
    """Sends one scripting command and returns Audacity's lines; exits unless it ends in OK."""
    to_pipe.write(text + "\n")
    to_pipe.flush()
    lines = []
    while True:
        line = from_pipe.readline()
        if not line:
            sys.exit(f"Audacity closed the pipe after: {text}")
        if line == "\n" and lines and lines[-1].startswith("BatchCommand finished"):
            break
        lines.append(line.rstrip("\n"))
    if not lines[-1].endswith("OK"):
        sys.exit(f"{text}: " + " / ".join(lines))
    return lines


def chirp_track():
    """A new stereo track holding a three-second chirp, selected."""
    command("NewStereoTrack:")
    command("Select: Start=0 End=3 Track=0")
    command("Chirp: StartFreq=200 EndFreq=2000 StartAmp=0.5 EndAmp=0.5")
    command("Select: Start=0 End=3 Track=0 TrackCount=1")
