-- ardour7-lua play-session.lua SCRIPT_DIR SESSION_DIR SESSION_NAME BARS
-- Loads the session, puts a MIDI capture after the plug-in, plays BARS bars of 4/4 at 120 BPM from
-- the start and prints every MIDI event the plug-in sent as "event SAMPLE BYTE..." (hex bytes,
-- samples counted from the capture's first cycle).

dofile (arg[1] .. "/common.lua")

local bars = tonumber (arg[4])
local s = load_session (arg[2], arg[3])
assert (s, "cannot load the session")

local tm = Temporal.TempoMap.fetch_writable ()
tm:set_tempo (Temporal.Tempo (120, 120, 4), Temporal.timepos_t (0))
Temporal.TempoMap.update (tm)

local track = Session:route_by_name (Vure.trackName)
Vure.check (not track:isnil (), "the track is back")
local proc = track:nth_plugin (0)
Vure.check (not proc:isnil () and proc:name () == Vure.pluginName, "the plug-in is first on the track")

local capture = ARDOUR.LuaAPI.new_luaproc (Session, "Vure MIDI Capture")
Vure.check (not capture:isnil (), "the MIDI capture script is found")
Vure.check (track:add_processor_by_index (capture, 1, nil, true) == 0, "the capture goes in")
Vure.check (not track:nth_plugin (1):isnil () and track:nth_plugin (1):name () == "Vure MIDI Capture", "the capture sits after the plug-in")

local rate = Session:nominal_sample_rate ()
local length = math.floor (bars * 4 * 60 / 120 * rate)

Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.5)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)

local waited = 0
while Session:transport_sample () < length + rate / 2 and waited < 60 do
  sleep (0.1)
  waited = waited + 0.1
end
Vure.check (Session:transport_rolling (), "the transport rolled past " .. bars .. " bars")
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (0.5)

local shmem = capture:to_insert ():plugin (0):to_luaproc ():shmem ()
local data = shmem:to_int (0):array ()
local count = shmem:atomic_get_int (0)
print ("captured " .. count .. " events")

for i = 0, count - 1 do
  local base = 2 + i * 5
  local size = data[base + 2]
  local line = "event " .. data[base + 1]
  for b = 1, math.min (size, 3) do
    line = line .. string.format (" %02X", data[base + 2 + b])
  end
  print (line)
end

close_session ()
Vure.summary ()
