-- Lists how Ardour sees the VST3's factory presets, then loads each preset file and the program
-- of the same name and compares every control. Run by ardour-export-twice.sh, which fills in
-- the folder, the plug-in's ID and the presets' names in program order. Prints:
--   browser N                    presets the plug-in browser lists before an instance exists
--   program NAME: factory|user|missing
--   file NAME: factory|user|missing
--   loaded NAME: same|differs ...  the file's controls against the program's
local uid = "@PLUGIN_ID@"
local s = create_session("@SESSION_DIR@", "session", 48000)
assert(s, "cannot create the session")

for info in ARDOUR.LuaAPI.list_plugins():iter() do
  if info.unique_id == uid and info.type == ARDOUR.PluginType.VST3 then
    print("browser " .. info:get_presets(true):size())
  end
end

local track = Session:new_audio_track(2, 2, nil, 1, "Drissel", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, uid, ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "Drissel VST3 not found")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0)
local insert = plugin:to_insert()
local inserted = insert:plugin(0)

local function kind(record)
  if record and record.valid then return record.user and "user" or "factory" end
  return "missing"
end

local function controls()
  local values = {}
  for i = 0, inserted:parameter_count() - 1 do
    local value, _ = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)
    values[#values + 1] = value
  end
  return values
end

local index = 0
for name in string.gmatch("@PRESETS@", "[^|]+") do
  local program = inserted:preset_by_uri(string.format("VST3-P:%s:%04d", uid, index))
  local file = inserted:preset_by_uri("VST3-S:" .. uid .. ":" .. name)
  print("program " .. name .. ": " .. (program and program.valid and program.label == name and kind(program) or "missing"))
  print("file " .. name .. ": " .. kind(file))
  if program and program.valid and file and file.valid then
    local fromProgram, fromFile = {}, {}
    -- Another program between the two, so that a file that loads nothing shows.
    local other = inserted:preset_by_uri(string.format("VST3-P:%s:%04d", uid, index == 0 and 1 or 0))
    if inserted:load_preset(program) then fromProgram = controls() end
    assert(other and inserted:load_preset(other), "cannot load another program")
    if inserted:load_preset(file) then fromFile = controls() end
    local differences = ""
    if #fromFile == 0 or #fromFile ~= #fromProgram then differences = " (no controls read)" end
    for i = 1, #fromFile do
      if math.abs(fromFile[i] - (fromProgram[i] or -1e9)) > 1e-4 then
        differences = differences .. string.format(" %s %g against %g", inserted:parameter_label(i - 1), fromFile[i], fromProgram[i])
      end
    end
    print("loaded " .. name .. ": " .. (differences == "" and "same" or ("differs" .. differences)))
  end
  index = index + 1
end
close_session()
quit()
