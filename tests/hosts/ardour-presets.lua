-- Inserts the LV2 on a track and prints, for each preset named on the command line's list, how
-- Ardour files it. Run by ardour-export-twice.sh, which fills in the folder, the URI and names.
local s = create_session("@SESSION_DIR@", "session", 48000)
assert(s, "cannot create the session")
local track = Session:new_audio_track(2, 2, nil, 1, "Drissel", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "@PLUGIN_ID@", ARDOUR.PluginType.LV2, "")
assert(not plugin:isnil(), "Drissel LV2 not found")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0)
local inserted = plugin:to_insert():plugin(0)
for name in string.gmatch("@PRESETS@", "[^|]+") do
  local record = inserted:preset_by_label(name)
  if record and record.valid then
    print("preset " .. name .. ": " .. (record.user and "user" or "factory"))
  else
    print("preset " .. name .. ": missing")
  end
end
close_session()
quit()
