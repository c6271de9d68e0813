#!/usr/bin/env python3
"""Whole-program figures of zorvat against a bare SDL2 anchor, in one run, under Xvfb.

Measures, for the program with its desktop (SDL2) backend and for bench/sdl_anchor.cpp side by
side: start-up to the first frame shown (median of --starts starts, taken in turns), peak
resident memory, CPU while idle on the title screen and during a game (the clock running), the
wake-ups in those intervals (and, with strace, what ended each wait of the main thread), and
the size of both executables. Prints a Markdown table.

  bench/whole_program.py --build build-perf [--starts 15] [--idle 30]
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCALE = 2  # both show the 240 x 320 screen scaled by 2
# The program is also measured in a game at these scales, to see what a frame costs at each.
GAME_SCALES = (1, 3)
# Where the stylus lifts on the title screen to start a game, in screen pixels (the title window
# lies between the navigation bar and the button bar).
TITLE_TAP = (120, 200)


def start_xvfb():
    """An X server on a display it chooses itself; returns (process, ':N')."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


class Running:
    """One started program: its process, when it was launched and when its first frame showed."""

    def __init__(self, argv, env):
        self.launched = time.monotonic_ns()
        self.process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.shown = None
        for line in self.process.stderr:
            match = re.match(r"first frame (\d+)", line)
            if match:
                self.shown = int(match.group(1))
                break
        if self.shown is None:
            raise RuntimeError(f"{argv[0]} showed no frame")

    def startup_ms(self):
        return (self.shown - self.launched) / 1e6

    def tasks(self):
        return os.listdir(f"/proc/{self.process.pid}/task")

    def cpu_ns(self):
        """CPU time of every thread so far, in nanoseconds."""
        total = 0
        for task in self.tasks():
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except FileNotFoundError:
                pass
        return total

    def wakeups(self, main_only=False):
        """Voluntary context switches so far, of the main thread or of every thread: how often
        they went to sleep, and so how often they woke."""
        total = 0
        for task in [str(self.process.pid)] if main_only else self.tasks():
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/status") as f:
                    total += int(re.search(r"voluntary_ctxt_switches:\s+(\d+)", f.read()).group(1))
            except (FileNotFoundError, AttributeError):
                pass
        return total

    def peak_rss_kb(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            return int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1))

    def idle(self, seconds):
        """Over `seconds` of waiting: CPU per cent of one core, and wake-ups per second of the
        main thread and of all threads."""
        cpu, main, woke, t = self.cpu_ns(), self.wakeups(True), self.wakeups(), time.monotonic_ns()
        time.sleep(seconds)
        cpu, t = self.cpu_ns() - cpu, (time.monotonic_ns() - t) / 1e9
        main, woke = self.wakeups(True) - main, self.wakeups() - woke
        return 100.0 * cpu / (t * 1e9), (main / t, woke / t)

    def waits(self, seconds):
        """The waits of the main thread for its next event or deadline over `seconds`, traced
        with strace: (waits that ended at their deadline, waits that ended with an event), per
        second. None without strace. The device waits through SDL, which polls the display's
        connection with the time left as its timeout; the library's own polls wait for ever."""
        if shutil.which("strace") is None:
            return None
        with tempfile.NamedTemporaryFile("r") as trace:
            tracer = subprocess.Popen(["strace", "-p", str(self.process.pid), "-e",
                                       "trace=poll,ppoll", "-o", trace.name],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(seconds)
            tracer.send_signal(signal.SIGINT)
            tracer.wait()
            deadline = event = 0
            for line in trace:
                match = re.match(r"p?poll\(.*, (\d+)\) += (\d+)", line)
                if match:
                    if match.group(2) == "0":
                        deadline += 1
                    else:
                        event += 1
        return deadline / seconds, event / seconds

    def stop(self):
        # SDL turns SIGTERM into a request to quit; the program closes as a user would close it.
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def click(display, pid, x, y, scale=SCALE):
    """A stylus tap at screen pixel (x, y) of the program's window shown at `scale`."""
    env = dict(os.environ, DISPLAY=display)
    window = None
    for _ in range(50):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Zorvat"],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            window = found[0]
            break
        time.sleep(0.1)
    if window is None:
        raise RuntimeError("the program's window is not there")
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x * scale), str(y * scale),
                    "click", "1"], env=env, check=True)


def stripped_size(path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "stripped")
        subprocess.run(["strip", "-o", out, path], check=True)
        return os.path.getsize(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-perf", help="the build directory")
    parser.add_argument("--starts", type=int, default=15, help="starts of each, at least 10")
    parser.add_argument("--idle", type=float, default=30, help="seconds of each idle interval")
    parser.add_argument("--trace", type=float, default=15,
                        help="seconds of each traced interval that counts the main thread's waits")
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build, "zorvat"))
    anchor = os.path.abspath(os.path.join(args.build, "bench", "sdl_anchor"))
    for path in (program, anchor):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is not built")

    server, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="zorvat-whole-")
    try:
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home,
                   ZORVAT_HIVE=os.path.join(home, "registry.reg"),
                   ZORVAT_RUNTIME_DIR=os.path.join(home, "run"), ZORVAT_FIRST_FRAME="1",
                   SDL_AUDIODRIVER="dummy")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        commands = {"zorvat": [program, "--scale", str(SCALE)],
                    "anchor": [anchor, "--scale", str(SCALE)]}

        # Start-up: one start of each to warm the caches (and install the settings), then the
        # measured starts in turns, so that both meet the same noise.
        startup = {name: [] for name in commands}
        for name, argv in commands.items():
            Running(argv, env).stop()
        for _ in range(args.starts):
            for name, argv in commands.items():
                run = Running(argv, env)
                startup[name].append(run.startup_ms())
                run.stop()

        # Idle: the anchor, then the program on its title screen and in a game.
        run = Running(commands["anchor"], env)
        time.sleep(1)
        anchor_cpu, anchor_wake = run.idle(args.idle)
        anchor_rss = run.peak_rss_kb()
        anchor_waits = run.waits(args.trace)
        anchor_threads = len(run.tasks())
        run.stop()

        run = Running(commands["zorvat"], env)
        time.sleep(1)
        title_cpu, title_wake = run.idle(args.idle)
        title_rss = run.peak_rss_kb()
        title_waits = run.waits(args.trace)
        click(display, run.process.pid, *TITLE_TAP)
        time.sleep(1)
        game_cpu, game_wake = run.idle(args.idle)
        game_rss = run.peak_rss_kb()
        game_waits = run.waits(args.trace)
        threads = len(run.tasks())
        run.stop()

        # A game at each of the scales: the clock redraws a few hundred pixels every second.
        scaled_cpu = {}
        for scale in GAME_SCALES:
            run = Running([program, "--scale", str(scale)], env)
            time.sleep(1)
            click(display, run.process.pid, *TITLE_TAP, scale=scale)
            time.sleep(1)
            scaled_cpu[scale] = run.idle(args.idle)[0]
            run.stop()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)

    def show(waits):
        return "-" if waits is None else "%.2f / %.2f" % waits

    med = {name: statistics.median(times) for name, times in startup.items()}
    rss = max(title_rss, game_rss)
    rows = [
        ("start-up to first frame, median of %d (ms)" % args.starts, "%.1f" % med["zorvat"],
         "%.1f" % med["anchor"], "%.2f" % (med["zorvat"] / med["anchor"]), "<= 1.2"),
        ("start-up, fastest and slowest (ms)",
         "%.1f..%.1f" % (min(startup["zorvat"]), max(startup["zorvat"])),
         "%.1f..%.1f" % (min(startup["anchor"]), max(startup["anchor"])), "", ""),
        ("peak resident memory (kB)", "%d" % rss, "%d" % anchor_rss, "%.2f" % (rss / anchor_rss),
         "<= 1.1"),
        ("idle CPU on the title screen, %g s (%% of a core)" % args.idle, "%.3f" % title_cpu,
         "%.3f" % anchor_cpu, "", "<= 1"),
        ("idle CPU in a game, clock running, %g s (%% of a core)" % args.idle, "%.3f" % game_cpu,
         "%.3f" % anchor_cpu, "", "<= 1"),
        ("idle CPU in a game at scale %d, %g s (%% of a core)" % (GAME_SCALES[0], args.idle),
         "%.3f" % scaled_cpu[GAME_SCALES[0]], "", "", "< 0.5"),
        ("idle CPU in a game at scale %d, %g s (%% of a core), against scale %d" %
         (GAME_SCALES[1], args.idle, GAME_SCALES[0]), "%.3f" % scaled_cpu[GAME_SCALES[1]], "",
         "%.2f" % (scaled_cpu[GAME_SCALES[1]] / max(scaled_cpu[GAME_SCALES[0]], 1e-9)),
         "<= 1.5; < 0.5"),
        ("wake-ups per second on the title screen: main thread / all threads",
         "%.2f / %.2f" % title_wake, "%.2f / %.2f" % anchor_wake, "", ""),
        ("wake-ups per second in a game: main thread / all threads",
         "%.2f / %.2f" % game_wake, "%.2f / %.2f" % anchor_wake, "", ""),
        ("threads", "%d" % threads, "%d" % anchor_threads, "", ""),
        ("main thread's waits per second ending at a deadline / with an event: title screen",
         show(title_waits), show(anchor_waits), "", ""),
        ("main thread's waits per second ending at a deadline / with an event: game",
         show(game_waits), show(anchor_waits), "", ""),
        ("executable size (bytes)", "%d" % os.path.getsize(program), "%d" % os.path.getsize(anchor),
         "", ""),
        ("executable size, stripped (bytes)", "%d" % stripped_size(program),
         "%d" % stripped_size(anchor), "", ""),
    ]
    print("| figure | zorvat | anchor | ratio | target |")
    print("|---|---:|---:|---:|---:|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
