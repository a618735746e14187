"""What the benchmarks read of processes from /proc: whole process trees, CPU time, memory."""
import os
import re

TICK = os.sysconf("SC_CLK_TCK")


def tree(pid):
    """The process and all below it."""
    kids = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open("/proc/%s/stat" % d) as f:
                    kids.setdefault(int(f.read().rsplit(")", 1)[1].split()[1]), []).append(int(d))
            except (OSError, ValueError, IndexError):
                pass
    out = [pid]
    for p in out:
        out.extend(kids.get(p, []))
    return out


def cpu_seconds(pid):
    """User and system time of the process and of its children that have ended; None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            v = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return sum(int(x) for x in v[11:15]) / TICK


def cpu_of(pids):
    return {p: c for p in pids for c in [cpu_seconds(p)] if c is not None}


def rollup_mib(pid):
    """The process's memory by kind from /proc/PID/smaps_rollup (Rss, Pss, Private_Dirty, ...)
    in MiB; empty when it is gone."""
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            return {m.group(1): int(m.group(2)) / 1024 for m in re.finditer(r"^(\w+):\s+(\d+) kB", f.read(), re.M)}
    except OSError:
        return {}


def status_mib(pid, field):
    """A memory figure of /proc/PID/status (VmRSS, VmHWM) in MiB; 0 when the process is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            return int(re.search(field + r":\s+(\d+)", f.read()).group(1)) / 1024
    except (OSError, AttributeError):
        return 0
