-- ardour7-lua reload-session.lua SCRIPT_DIR SESSION_DIR SESSION_NAME [INDEX=VALUE ...]
-- Loads the saved session in a new process and checks that the plug-in came back with the
-- parameter values set before the save; INDEX=VALUE arguments expect other values instead
-- (for a session whose stored plug-in state was changed after the save).

dofile (arg[1] .. "/common.lua")

local expected = {}
for index, value in pairs (Vure.savedValues) do expected[index] = value end

for i = 4, #arg do
  local index, value = string.match (arg[i], "^(%d+)=([%d%.]+)$")
  assert (index, "bad expectation " .. arg[i])
  expected[tonumber (index)] = tonumber (value)
end

local s = load_session (arg[2], arg[3])
assert (s, "cannot load the session")

local track = Session:route_by_name (Vure.trackName)
Vure.check (not track:isnil (), "the track is back")

local proc = track:nth_plugin (0)
Vure.check (not proc:isnil (), "the plug-in is back on the track")

local plugin = proc:to_insert ():plugin (0)
Vure.check (plugin:name () == Vure.pluginName, "the instance is called " .. plugin:name ())
Vure.checkParameterList (plugin)

for index = 0, 11 do
  local value = Vure.parameter (proc, index)
  Vure.check (Vure.near (value, expected[index]),
              string.format ("parameter %d came back as %.4f (expected %.4f)", index, value, expected[index]))
end

close_session ()
Vure.summary ()
