-- ardour7-lua create-session.lua SCRIPT_DIR SESSION_DIR SESSION_NAME
-- Builds a session with a MIDI track holding the plug-in, checks what the session lists of it,
-- sets every parameter to a value of its own and saves.

dofile (arg[1] .. "/common.lua")

local s = create_session (arg[2], arg[3], 48000)
assert (s, "cannot create the session")

local info = ARDOUR.LuaAPI.new_plugin_info (Vure.pluginName, ARDOUR.PluginType.LXVST)
Vure.check (not info:isnil (), "the session finds the scanned plug-in by its name")

local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                       false, ARDOUR.PluginInfo (), nil, nil, 1, Vure.trackName,
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()

local proc = ARDOUR.LuaAPI.new_plugin (Session, Vure.pluginName, ARDOUR.PluginType.LXVST, "")
Vure.check (not proc:isnil (), "the plug-in instantiates")
Vure.check (track:add_processor_by_index (proc, 0, nil, true) == 0, "the MIDI track takes the plug-in")

local insert = proc:to_insert ()
local plugin = insert:plugin (0)
Vure.check (plugin:name () == Vure.pluginName, "the instance is called " .. plugin:name ())

local ins = insert:natural_input_streams ()
local outs = insert:natural_output_streams ()
print (string.format ("streams: in %d audio %d midi, out %d audio %d midi",
                      ins:n_audio (), ins:n_midi (), outs:n_audio (), outs:n_midi ()))
Vure.check (ins:n_audio () == 0 and ins:n_midi () == 1, "MIDI in, no audio in")
Vure.check (outs:n_audio () == 2 and outs:n_midi () == 1, "MIDI out and a stereo audio out")

Vure.checkParameterList (plugin)

for index, value in pairs (Vure.savedValues) do
  ARDOUR.LuaAPI.set_processor_param (proc, index, value)
end

for index, value in pairs (Vure.savedValues) do
  Vure.check (Vure.near (Vure.parameter (proc, index), value),
              string.format ("parameter %d holds %.4f before the save", index, value))
end

Vure.check (Session:save_state ("", false, false, false, false, false) == 0, "the session saves")
close_session ()
Vure.summary ()
