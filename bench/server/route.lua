-- wrk script for one brontix-server route: wrk -s route.lua URL -- ROUTE IDS_DIR [KEY]
-- ROUTE is json (the cheapest), levels, globalleaderboard or save.
local route, players, levels, key
local form = {["Content-Type"] = "application/x-www-form-urlencoded"}
local sorts = {"playcount", "likescount", "timestamp"}

local function lines(path)
  local out = {}
  for l in io.lines(path) do out[#out + 1] = l end
  return out
end

function init(args)
  route = args[1]
  players = lines(args[2] .. "/players")
  levels = lines(args[2] .. "/levels")
  key = args[3] or "BRONTIXDEV"
  math.randomseed(os.time() + math.floor(os.clock() * 1e6))
end

local function row(max)
  local t = {}
  for j = 1, 12 do t[j] = tostring(math.random(0, max)) end
  return table.concat(t, "%2C")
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
  -- A play the server takes: up to 72 right answers of 0.4 to 1 s and 24 wrong ones in its
  -- 73 s, a score within what they earn, stamped now.
  local b = {"apikey=" .. key, "id=" .. players[math.random(#players)], "name=LOADREX",
             "score=" .. math.random(0, 100000), "levelid=" .. levels[math.random(#levels)], "levelcreator=X",
             "levelscore=" .. math.random(0, 1000), "playtime=73.25043", "timestamp=" .. os.time()}
  for i = 0, 11 do
    local right, times = {}, {}
    for j = 1, 12 do
      right[j] = i < 6 and math.random(0, 1) or 0
      times[j] = tostring(right[j] * math.random(40, 100))
      right[j] = tostring(right[j])
    end
    b[#b + 1] = "corrects" .. i .. "=" .. table.concat(right, "%2C")
    b[#b + 1] = "incorrects" .. i .. "=" .. (i < 2 and row(1) or row(0))
    b[#b + 1] = "correcttimes" .. i .. "=" .. table.concat(times, "%2C")
  end
  return wrk.format("POST", "/save", form, table.concat(b, "&"))
end

function done(summary, latency, requests)
  io.write(string.format("RESULT %.0f %.2f %d\n", summary.requests / (summary.duration / 1e6),
                         latency:percentile(99) / 1000, summary.errors.timeout))
end
