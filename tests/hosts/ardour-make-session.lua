-- Makes a session with one stereo track: a test tone, then Drissel at its defaults. Run by
-- ardour-export-twice.sh, which fills in the folder, the format (VST3 or LV2) and the plug-in's ID.
local dir, kind, id = "@SESSION_DIR@", "@FORMAT@", "@PLUGIN_ID@"
local s = create_session(dir, "session", 48000)
assert(s, "cannot create the session")
local tracks = Session:new_audio_track(2, 2, nil, 1, "Drissel", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front()
local tone = ARDOUR.LuaAPI.new_luaproc(Session, "Drissel Test Tone")
assert(not tone:isnil(), "no test tone")
assert(track:add_processor_by_index(tone, 0, nil, true) == 0)
local ptype = kind == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
local plugin = ARDOUR.LuaAPI.new_plugin(Session, id, ptype, "")
assert(not plugin:isnil(), "Drissel " .. kind .. " not found")
assert(track:add_processor_by_index(plugin, 1, nil, true) == 0)
Session:save_state("", false, false, false, false, false)
close_session()
quit()
