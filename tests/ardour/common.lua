-- Shared by the session scripts of the real-host check: the plug-in, the track, the parameter
-- values set before the save, and a small tally of checks.

Vure = {}

Vure.pluginName = "Varnex Vure"
Vure.trackName = "sequencer"

Vure.parameterNames = {
  "Device Power", "Master Clock", "Master Length", "Swing", "Global Octave", "Global TP",
  "Advance Mode", "Velo Row Min", "Velo Row Max", "CC Row CC Numb", "CC Row Min", "CC Row Max"
}

-- Host index -> normalised value set before the save; every one differs from its default.
-- Stepped parameters get values on their steps (Master Clock 3/13 = "1/4", CC number 65/128 = "CC 64").
Vure.savedValues = {
  [0] = 0.0, [1] = 3 / 13, [2] = 0.25, [3] = 0.75, [4] = 0.75, [5] = 0.25,
  [6] = 0.5, [7] = 0.125, [8] = 0.875, [9] = 65 / 128, [10] = 0.375, [11] = 0.625
}

Vure.passed = 0
Vure.failed = 0

function Vure.check (ok, what)
  if ok then
    Vure.passed = Vure.passed + 1
    print ("PASS: " .. what)
  else
    Vure.failed = Vure.failed + 1
    print ("FAIL: " .. what)
  end
end

function Vure.near (a, b)
  return a ~= nil and b ~= nil and math.abs (a - b) < 1e-4
end

function Vure.summary ()
  print (string.format ("%d passed, %d failed", Vure.passed, Vure.failed))
end

-- The parameter's normalised value as the host holds it.
function Vure.parameter (proc, index)
  local value = ARDOUR.LuaAPI.get_processor_param (proc, index)
  return value
end

-- Names, count and direction of the plug-in's parameters as the session lists them.
function Vure.checkParameterList (plugin)
  Vure.check (plugin:parameter_count () == 12, "the plug-in lists 12 parameters (" .. plugin:parameter_count () .. ")")
  for i = 0, plugin:parameter_count () - 1 do
    local name = plugin:parameter_label (i)
    print (string.format ("parameter %d: %s", i, name))
    Vure.check (name == Vure.parameterNames[i + 1] and plugin:parameter_is_input (i),
                string.format ("parameter %d is the input \"%s\"", i, tostring (Vure.parameterNames[i + 1])))
  end
end
