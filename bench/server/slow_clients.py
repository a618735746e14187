#!/usr/bin/env python3
"""How long an honest request waits while slow and idle clients hold the embedded server.

    bench/server/slow_clients.py [build-dir]      # default: build

Starts brontix-server on a temporary database, then for each case opens the connections
(1,000 sending a header a byte a second, 1,000 sending an 8,000-byte body a byte a second,
5,000 idle), keeps them trickling, and times one "/globalleaderboard" from a fresh
connection. Prints the milliseconds; the goal is under 100. Not part of the test suite.
"""
import os, re, resource, socket, subprocess, sys, tempfile, threading, time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

def honest(port):
    body = b"apikey=BRONTIXDEV"
    c = socket.create_connection(("127.0.0.1", port))
    c.settimeout(60)
    start = time.monotonic()
    c.sendall(b"POST /globalleaderboard HTTP/1.1\r\nHost: b\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              b"Content-Length: %d\r\n\r\n" % len(body) + body)
    reply = c.recv(64)
    took = (time.monotonic() - start) * 1000
    c.close()
    return took, reply.split(b"\r\n")[0].decode()

cases = [("slow headers", 1000, b"POST /levels HTTP/1.1\r\nHost: b\r\nX-Slow: ", b"a"),
         ("slow bodies", 1000, b"POST /levels HTTP/1.1\r\nHost: b\r\nContent-Length: 8000\r\n"
                                b"Content-Type: application/x-www-form-urlencoded\r\n\r\n", b"a"),
         ("idle", 5000, b"", b"")]
with tempfile.TemporaryDirectory() as tmp:
    server = subprocess.Popen([os.path.join(build, "bin", "brontix-server"), "--port", "0", "--db",
                               os.path.join(tmp, "b.db")], stdout=subprocess.PIPE, text=True)
    port = int(re.search(r":(\d+) ", server.stdout.readline()).group(1))
    try:
        honest(port)  # the first request also prepares the statements: not what is measured
        for name, count, first, drip in cases:
            socks = []
            for _ in range(count):
                s = socket.create_connection(("127.0.0.1", port))
                if first:
                    s.sendall(first)
                socks.append(s)
            stop = threading.Event()
            def trickle():
                while not stop.wait(1.0):
                    for s in socks:
                        try:
                            if drip:
                                s.send(drip)
                        except OSError:
                            pass
            t = threading.Thread(target=trickle, daemon=True)
            t.start()
            took, status = honest(port)
            print(f"{count:5d} {name:13s} open: honest request answered in {took:7.1f} ms ({status})")
            stop.set()
            t.join()
            for s in socks:
                s.close()
    finally:
        server.terminate()
        server.wait()
