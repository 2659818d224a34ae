"""Readings of processes for the desktop benchmarks: CPU time from the scheduler's own account,
resident memory, and CPU shares over windows of time."""

import math
import os
import time


def cpu_seconds(pid):
    """The process's time on a CPU per thread, from the scheduler's own account
    (/proc/<pid>/task/<tid>/sched), in seconds by thread id. utime and stime count 10 ms clock
    ticks, which a program that wakes briefly a few times a second is charged for by chance."""
    times = {}
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return times
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/sched" % (pid, task)) as f:
                for line in f:
                    if line.startswith("se.sum_exec_runtime"):
                        times[task] = float(line.split(":")[1]) / 1000  # from milliseconds
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return times


def cpu_since(before, after):
    """CPU time between two readings: threads that ended meanwhile drop out of the second one
    (counting them as negative would make a quiet phase look cheaper than nothing), threads that
    started count from zero."""
    return sum(t - before.get(task, 0.0) for task, t in after.items())


def status_kb(pid, key):
    """A field of /proc/<pid>/status in kB (VmRSS, VmHWM), 0 for a process that is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


def library_kb(pid, names):
    """Resident size of the mappings of the shared libraries whose paths contain `names`."""
    total, counting = 0, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and ":" not in fields[0]:
                counting = len(fields) >= 6 and any(n in fields[5] for n in names)
            elif counting and fields[0] == "Rss:":
                total += int(fields[1])
    return total


class Meter:
    """CPU share of several processes over one or more windows of time
    (`with meter.window(): ...`), in % of one core."""

    def __init__(self, pids):
        self.pids = dict(pids)
        self.seconds = 0.0
        self.cpu = {name: 0.0 for name in self.pids}

    def window(self):
        return _Window(self)

    @property
    def share(self):
        return {name: 100.0 * cpu / self.seconds if self.seconds else 0.0
                for name, cpu in self.cpu.items()}


class _Window:
    def __init__(self, meter):
        self.meter = meter

    def __enter__(self):
        self.wall = time.monotonic()
        self.cpu = {name: cpu_seconds(pid) for name, pid in self.meter.pids.items()}
        return self

    def __exit__(self, *exc):
        self.meter.seconds += time.monotonic() - self.wall
        for name, pid in self.meter.pids.items():
            self.meter.cpu[name] += cpu_since(self.cpu[name], cpu_seconds(pid))
        return False


def circle_moves(count, rate, width=1280, height=800):
    """One xdotool command line that moves the cursor round a circle `count` times, `rate` moves
    a second, in the middle of a screen of `width` x `height`."""
    args = ["xdotool"]
    cx, cy = width // 2, height // 2
    for i in range(count):
        angle = 2 * math.pi * i / 150
        args += ["mousemove", str(int(cx + 300 * math.cos(angle))),
                 str(int(cy + 250 * math.sin(angle))), "sleep", "%.3f" % (1.0 / rate)]
    return args


def spread(values):
    """(median, lowest, highest) of a list of numbers."""
    ordered = sorted(values)
    n = len(ordered)
    middle = ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2
    return middle, ordered[0], ordered[-1]
