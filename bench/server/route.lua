-- wrk script for one brontix-server route: wrk -s route.lua URL -- ROUTE IDS_DIR [ROUND] [KEY]
-- ROUTE is json (the cheapest), levels, globalleaderboard, save (a real level's 24 facts) or
-- save144 (every fact).
local route, players, levels, key, nextPlayer
local form = {["Content-Type"] = "application/x-www-form-urlencoded"}
local sorts = {"playcount", "likescount", "timestamp"}

local function lines(path)
  local out = {}
  for l in io.lines(path) do out[#out + 1] = l end
  return out
end

local threads = 0
function setup(thread)
  thread:set("thread", threads)
  threads = threads + 1
end

function init(args)
  route = args[1]
  players = lines(args[2] .. "/players")
  levels = lines(args[2] .. "/levels")
  local round = tonumber(args[3] or "0")
  key = args[4] or "BRONTIXDEV"
  math.randomseed(os.time() + math.floor(os.clock() * 1e6) + thread * 7919)
  -- Each thread of each round starts in a part of the players of its own, so no player
  -- plays twice in less time than its play took.
  nextPlayer = ((round * 8 + thread) * 50021) % #players
end

function request()
  if route == "json" then
    return wrk.format("GET", "/json/?fields=countryCode,country")
  elseif route == "levels" then
    local body = "apikey=" .. key .. "&page=" .. math.random(0, 9999) .. "&sortby=" .. sorts[math.random(1, 3)]
    return wrk.format("POST", "/levels", form, body)
  elseif route == "globalleaderboard" then
    return wrk.format("POST", "/globalleaderboard", form, "apikey=" .. key)
  end
  -- A play the server takes, as the fastest child plays. "save": a real level's, 18 right
  -- answers of 0.4 to 0.5 s and 6 wrong ones in 12 s, 24 facts; "save144": every one of the
  -- 144 facts answered right in 75 s. A score within what they earn, stamped now. Players come
  -- in turn, so none sends more plays than the time since its last one allows.
  nextPlayer = nextPlayer % #players + 1
  local all = route == "save144"
  local b = {"apikey=" .. key, "id=" .. players[nextPlayer], "name=LOADREX",
             "score=" .. math.random(0, 100000), "levelid=" .. levels[math.random(#levels)], "levelcreator=X",
             "levelscore=" .. math.random(0, 1000), "playtime=" .. (all and "75" or "12"),
             "timestamp=" .. os.time()}
  local right, wrong, times = {}, {}, {}
  for k = 1, 144 do right[k], wrong[k], times[k] = 0, 0, 0 end
  local first = math.random(0, 143)
  for n = 0, (all and 143 or 23) do
    local k = (first + n * (all and 1 or 7)) % 144 + 1  -- different facts
    if all or n < 18 then
      right[k], times[k] = 1, math.random(40, 50)
    else
      wrong[k] = 1
    end
  end
  for i = 0, 11 do
    local r, w, t = {}, {}, {}
    for j = 1, 12 do
      local k = i * 12 + j
      r[j], w[j], t[j] = tostring(right[k]), tostring(wrong[k]), tostring(times[k])
    end
    b[#b + 1] = "corrects" .. i .. "=" .. table.concat(r, "%2C")
    b[#b + 1] = "incorrects" .. i .. "=" .. table.concat(w, "%2C")
    b[#b + 1] = "correcttimes" .. i .. "=" .. table.concat(t, "%2C")
  end
  return wrk.format("POST", "/save", form, table.concat(b, "&"))
end

function done(summary, latency, requests)
  io.write(string.format("RESULT %.0f %.2f %d\n", summary.requests / (summary.duration / 1e6),
                         latency:percentile(99) / 1000, summary.errors.timeout))
end
