<CsoundSynthesizer>
; A peer granular engine that drissel-bench runs in the same session, to state Drissel's cost
; as a ratio to it: 64 overlapping stereo grains of 250 ms (256 grains a second per channel),
; each at a random read position and a random pitch, read with per-grain interpolation by
; Csound's grain3, for 60 s of audio at 48 kHz in 512-sample blocks, with no audio output.
; The source tables are made here (harmonic series), so the file needs nothing beside it.
; By hand:   /usr/bin/time -f "%U %S" csound peer-grain3.csd   (share of a core = CPU s / 60)
<CsOptions>
-n -d -m0 -r48000 -k93.75 -b512 -B1024
</CsOptions>
<CsInstruments>
sr = 48000
ksmps = 512
nchnls = 2
0dbfs = 1

giLeft ftgen 0, 0, 65536, 10, 1, 0.5, 0.33, 0.25, 0.2, 0.17, 0.14, 0.12
giRight ftgen 0, 0, 65536, 10, 1, 0, 0.33, 0, 0.2, 0, 0.14, 0
giWindow ftgen 0, 0, 16384, 20, 2, 1

instr 1
  ; The rate at which one pass through a table plays at its own pitch; the pitch of each
  ; grain varies at random by up to twice that either way, its start anywhere in the table.
  kTableHz = sr / ftlen(giLeft)
  aLeft grain3 kTableHz, 0.5, kTableHz * 2, 1, 0.25, 256, 64, giLeft, giWindow, 0, 0, 0, 0
  aRight grain3 kTableHz, 0.5, kTableHz * 2, 1, 0.25, 256, 64, giRight, giWindow, 0, 0, 0, 0
  outs aLeft * 0.1, aRight * 0.1
endin
</CsInstruments>
<CsScore>
i 1 0 60
</CsScore>
</CsoundSynthesizer>
