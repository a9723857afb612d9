ardour {
	["type"]    = "dsp",
	name        = "Drissel Test Tone",
	category    = "Utility",
	license     = "MIT",
	author      = "Drissel tests",
	description = [[Two tones, one a channel, that follow the transport position: the same input however often the session plays]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	sample_rate = rate
end

function dsp_run (ins, outs, n_samples)
	local start = Session:transport_sample ()
	local left, right = {}, {}
	for s = 1, n_samples do
		local t = (start + s - 1) / sample_rate
		left[s] = 0.3 * math.sin (2 * math.pi * 220 * t)
		right[s] = 0.3 * math.sin (2 * math.pi * 331 * t) * (0.5 + 0.5 * math.sin (2 * math.pi * 1.5 * t))
	end
	outs[1]:set_table (left, n_samples)
	outs[2]:set_table (right, n_samples)
end
