-- The same call made inside a stock interpreter: gdGame.getTeamRewardExp(3, 1000) by its dotted
-- name, N times (default 10,000,000). Prints the nanoseconds a call takes.
local n = tonumber(arg[1]) or 10000000
gdGame = {}
function gdGame.getTeamRewardExp(members, exp)
  members = tonumber(members) or 0
  exp = tonumber(exp) or 0
  local factor = 0.3
  if members == 1 then factor = 1
  elseif members == 2 then factor = 0.55
  elseif members == 3 then factor = 0.4
  elseif members == 4 then factor = 0.35 end
  return exp * factor
end
local sink = 0
local t = os.clock()
for _ = 1, n do sink = sink + gdGame.getTeamRewardExp(3, 1000) end
t = os.clock() - t
print(string.format("%.1f", t / n * 1e9))
