ardour {
  ["type"]    = "dsp",
  name        = "Vure MIDI Capture",
  category    = "Utility",
  license     = "GPLv2",
  author      = "Varnex Vure tests",
  description = [[Passes audio and MIDI on and keeps the MIDI events it sees, for the session script to read.]]
}

-- Shared memory, as 32-bit ints: [0] events kept, [1] samples processed so far, then per event
-- five ints: sample (counted from the first processed cycle), size, and the first three bytes.
local capacity = 4096
local fields = 5

function dsp_ioconfig ()
  return { { midi_in = 1, midi_out = 1, audio_in = -1, audio_out = -1 } }
end

function dsp_init (rate)
  self:shmem ():allocate (2 + capacity * fields)
  self:shmem ():clear ()
end

local outputs

function dsp_configure (ins, outs)
  outputs = outs
end

function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
  -- everything passes on unchanged
  ARDOUR.DSP.process_map (bufs, outputs, in_map, out_map, n_samples, offset)

  local shmem = self:shmem ()
  local data = shmem:to_int (0):array ()
  local processed = data[2]
  local index = in_map:get (ARDOUR.DataType ("midi"), 0)

  if index ~= ARDOUR.ChanMapping.Invalid then
    for _, event in ipairs (bufs:get_midi (index):table ()) do
      local count = data[1]
      if count < capacity then
        local bytes = event:buffer ():array ()
        local base = 2 + count * fields
        data[base + 1] = processed + event:time ()
        data[base + 2] = event:size ()
        data[base + 3] = bytes[1] or 0
        data[base + 4] = (event:size () > 1) and bytes[2] or 0
        data[base + 5] = (event:size () > 2) and bytes[3] or 0
        shmem:atomic_set_int (0, count + 1)
      end
    end
  end

  data[2] = processed + n_samples
end
