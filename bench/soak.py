#!/usr/bin/python3
"""An evening with every extra on, on the real clock: the soak.

    bench/soak.py BENCH-FOLDER [MINUTES] [OUT-FOLDER]

Runs soak_probe (the program with every extra, the continuous draw at max 9999 with the default
stop count, a prize draw every 4 minutes, a card check every 3) under Xvfb with a second screen of
1920 x 1080 for the audience window, the voice on through Open JTalk into a PulseAudio null sink,
the guests' page followed by 500 phones of soak_phones that come and go, and publishing to a
mosquitto on the loopback with 500 subscribers of online_crowd. MINUTES (60) of play, then one
line per minute and a summary against the targets into OUT-FOLDER/soak.md, and the plot
OUT-FOLDER/soak.png (gnuplot). Exits 1 when a target is missed. Only 127.0.0.0/8 is used;
everything is bounded in time and stops by itself.
"""
import bisect
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from online_load import free_port, percentile, start_broker  # noqa: E402

GUESTS_CODE = "k7qfmn"
ONLINE_CODE = "3479acdefg"
PHONES = 500
DEALT = 200
SUBSCRIBERS = 500
SPIN_MS = 888
FILES = ["game.txt", "cards-dealt.txt", "record.csv", "korimbo.ini"]


def prepare_folder(root, folder):
    for part in ("item", "sound", "images"):
        shutil.copytree(os.path.join(root, "sample", part), os.path.join(folder, part))
    with open(os.path.join(root, "sample", "def.txt"), encoding="utf-8") as sample:
        lines = sample.read().split("\n")
    lines[0] = "9999"
    with open(os.path.join(folder, "def.txt"), "w", encoding="utf-8") as settings:
        settings.write("\n".join(lines))


def start_sound_server(runtime):
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, PULSE_SERVER="unix:%s/pulse/native" % runtime)
    subprocess.run(["pulseaudio", "-D", "--exit-idle-time=-1", "-n",
                    "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=soak"],
                   env=env, check=True, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
            return env
        time.sleep(0.2)
    raise RuntimeError("the sound server did not start")


def parse_samples(path):
    samples, settles = [], {}
    with open(path) as out:
        for line in out:
            words = line.split()
            if words[:1] == ["settle"]:
                settles[int(words[1])] = float(words[2])
            elif words[:1] == ["sample"]:
                sample = {"minute": int(words[1])}
                at = 2
                while at < len(words):
                    if words[at] == "sizes":
                        sample["sizes"] = [int(w) for w in words[at + 1:at + 1 + len(FILES)]]
                        break
                    sample[words[at]] = float(words[at + 1])
                    at += 2
                samples.append(sample)
    return samples, settles


def parse_phones(path):
    heard, states, answers, dealt = [], [], {}, []
    with open(path) as out:
        for line in out:
            words = line.split()
            if words[:1] == ["heard"]:
                heard.append((int(words[2]), float(words[3])))
            elif words[:1] == ["state"]:
                states.append((int(words[2]), float(words[3])))
            elif words[:1] == ["answer"]:
                key = words[2] + " " + " ".join(words[3:])
                answers[key] = answers.get(key, 0) + 1
                if key == "deal HTTP/1.1 200 OK":
                    dealt.append(float(words[1]))
    return heard, states, answers, dealt


def parse_crowd(text):
    heard = []
    for line in text.splitlines():
        words = line.split()
        if words[:1] == ["heard"] and words[2] != "anchor":
            heard.append((int(words[3]), float(words[4])))
    return heard


def per_minute(heard, settles, begun):
    """Each receipt's latency from its settle, by the minute of the settle."""
    minutes = {}
    for position, at in heard:
        if position in settles:
            minute = int((settles[position] - begun) // 60000) + 1
            minutes.setdefault(minute, []).append(at - settles[position])
    return minutes


def run(bench, minutes, out):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    work = tempfile.mkdtemp(prefix="korimbo-soak.")
    os.chmod(work, 0o755)
    folder = os.path.join(work, "folder")
    os.mkdir(folder)
    prepare_folder(root, folder)
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    sound = start_sound_server(runtime)
    mqtt_port, guests_port = free_port(), free_port()
    broker = start_broker(work, mqtt_port, root)
    limit = minutes * 60 + 300
    crowd = subprocess.Popen(
        [os.path.join(bench, "online_crowd"), str(mqtt_port), "guest",
         "korimbo/%s/n/+" % ONLINE_CODE, str(SUBSCRIBERS), str(limit)],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    phones = probe = None
    try:
        crowd.stdin.write("load-guest\n")
        crowd.stdin.flush()
        if crowd.stdout.readline().strip() != "ready":
            raise RuntimeError("the broker's subscribers did not subscribe")
        env = dict(sound, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent",
                   HOME=work)
        with open(os.path.join(out, "probe.txt"), "w") as probe_out:
            probe = subprocess.Popen(
                ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -screen 1 1920x1080x24",
                 os.path.join(bench, "soak_probe"), "--minutes", str(minutes),
                 "--guests-port", str(guests_port), "--guests-code", GUESTS_CODE,
                 "--online-code", ONLINE_CODE, "--broker", "mqtt://127.0.0.1:%d" % mqtt_port,
                 "--user", "korimbo"],
                cwd=folder, env=env, stdin=subprocess.PIPE, stdout=probe_out,
                stderr=open(os.path.join(out, "probe-stderr.txt"), "w"), text=True)
            probe.stdin.write("load-publisher\n")
            probe.stdin.close()
            time.sleep(5)
            with open(os.path.join(out, "phones.txt"), "w") as phones_out:
                phones = subprocess.Popen(
                    [os.path.join(bench, "soak_phones"), str(guests_port), GUESTS_CODE,
                     str(PHONES), str(DEALT), str(limit)],
                    stdin=subprocess.PIPE, stdout=phones_out, text=True)
                status = probe.wait(limit)
                phones.stdin.close()
                phones.wait(60)
        crowd_text, _ = crowd.communicate("", timeout=300)
        with open(os.path.join(out, "crowd.txt"), "w") as crowd_out:
            crowd_out.write(crowd_text)
    finally:
        for process in (probe, phones, crowd):
            if process and process.poll() is None:
                process.kill()
        broker.terminate()
        broker.wait(10)
        subprocess.run(["pactl", "exit"], env=sound, capture_output=True)
        shutil.rmtree(work, ignore_errors=True)
    return status, crowd_text


def report(out, status, crowd_text):
    samples, settles = parse_samples(os.path.join(out, "probe.txt"))
    with open(os.path.join(out, "probe.txt")) as probe_out:
        begun = next(float(line.split()[1]) for line in probe_out if line.startswith("begun "))
    heard, states, answers, dealt = parse_phones(os.path.join(out, "phones.txt"))
    phones = per_minute(heard, settles, begun)
    broker = per_minute(parse_crowd(crowd_text), settles, begun)
    rows = []
    for sample in samples:
        minute = sample["minute"]
        rows.append(dict(sample, phone_p99=percentile(phones.get(minute, []), 0.99),
                         broker_p99=percentile(broker.get(minute, []), 0.99)))

    lines = ["| minute | RSS MB | heap MB | fds | threads | spins | spin median | spin min..max | "
             "lateness p99 | max | phones p99 | broker p99 | drawn | prizes | game.txt | "
             "cards-dealt.txt | record.csv | korimbo.ini | load |",
             "|" + "---|" * 19]
    for row in rows:
        lines.append(
            "| %d | %.1f | %.1f | %d | %d | %d | %.1f ms | %.1f..%.1f | %.2f ms | %.1f ms | %.1f ms | "
            "%.1f ms | %d | %d | %d | %d | %d | %d | %.1f |"
            % (row["minute"], row["rss_kb"] / 1024, row["heap_kb"] / 1024, row["fds"], row["threads"], row["spins"],
               row["spin_median"], row["spin_min"], row["spin_max"], row["late_p99"],
               row["late_max"], row["phone_p99"], row["broker_p99"], row["drawn"], row["prizes"],
               *row["sizes"], row["load"]))
    with open(os.path.join(out, "soak.dat"), "w") as data:
        for row in rows:
            data.write("%d %.3f %d %d %.3f %.3f %.3f %.3f %d %d %d %d %d %.3f %.3f\n"
                       % (row["minute"], row["rss_kb"] / 1024, row["fds"], row["threads"],
                          row["spin_median"], row["late_p99"], row["phone_p99"],
                          row["broker_p99"], *row["sizes"], row["drawn"], row["heap_kb"] / 1024,
                          row["heap_free_kb"] / 1024))

    deals = sum(samples[0]["at"] < at <= samples[-1]["at"] for at in dealt)
    summary, met = targets(rows, states, settles, deals)
    settle_times = sorted(settles.values())
    behind = sum(abs(count - bisect.bisect_right(settle_times, at)) > 1 for count, at in states)
    lines += ["", "phones: %d whole states on (re)joining, %d of them behind the game by more "
              "than the settle in flight; deals and claims: %s"
              % (len(states), behind,
                 ", ".join("%d× %s" % (n, k) for k, n in sorted(answers.items())))]
    lines += [""] + summary
    lines.append("soak_probe exited %d; targets %s"
                 % (status, "met" if met and status == 0 and behind == 0 else "MISSED"))
    with open(os.path.join(out, "soak.md"), "w") as table:
        table.write("\n".join(lines) + "\n")
    print("\n".join(lines))
    plot(out)
    return 0 if met and status == 0 and behind == 0 else 1


def slope(xs, ys):
    """The least-squares growth of ys per unit of xs."""
    if len(xs) < 2:
        return 0
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mx) * (y - my) for x, y in zip(xs, ys))
            / sum((x - mx) ** 2 for x in xs))


def targets(rows, states, settles, deals):
    first = [r for r in rows if r["minute"] <= 10]
    last = [r for r in rows if r["minute"] > len(rows) - 10]
    after = [r for r in rows if r["minute"] >= min(10, len(rows))]
    hours = [r["minute"] / 60 for r in after]
    growth = slope(hours, [r["rss_kb"] / 1024 for r in after])
    heap_growth = slope(hours, [r["heap_kb"] / 1024 for r in after])
    spins = [r["spin_median"] for r in rows if r["spins"]]
    spin_worst = max(abs(s - SPIN_MS) for s in spins) / SPIN_MS * 100 if spins else 100
    late_first = max(r["late_p99"] for r in first)
    late_last = max(r["late_p99"] for r in last)
    fds = [r["fds"] for r in after]
    threads = [r["threads"] for r in after]
    sizes = list(zip(*[r["sizes"] for r in rows]))
    # What each file grows by: game.txt by the draw, cards-dealt.txt by the card dealt,
    # record.csv by the prize; korimbo.ini holds settings only.
    causes = [("draw", rows[-1]["drawn"] - rows[0]["drawn"]), ("card dealt", deals),
              ("prize", rows[-1]["prizes"] - rows[0]["prizes"]), ("(none)", 0)]
    checks = [
        ("memory after minute 10 grows ≤ 10 MB an hour (least squares)",
         "%.2f MB/h (heap in use %.2f MB/h)" % (growth, heap_growth), growth <= 10),
        ("descriptors flat after minute 10", "%d..%d" % (min(fds), max(fds)),
         max(fds) - min(fds) <= 10),
        ("threads flat after minute 10", "%d..%d" % (min(threads), max(threads)),
         max(threads) - min(threads) <= 2),
        ("spin 888 ms ± 0.5 % (each minute's median)", "worst %.3f %%" % spin_worst,
         spin_worst <= 0.5),
        ("lateness p99, last 10 min ≤ 1.2 × first 10 min",
         "%.2f ms vs %.2f ms" % (late_last, late_first),
         late_last <= 1.2 * late_first or late_last <= 1.0),
    ]
    summary = ["| target | measured | met |", "|---|---|---|"]
    summary += ["| %s | %s | %s |" % (what, measured, "yes" if ok else "NO")
                for what, measured, ok in checks]
    summary += ["", "| file | bytes at minute 1 | at the end | grown by | per |",
                "|---|---|---|---|---|"]
    summary += ["| %s | %d | %d | %d %s | %s |"
                % (name, s[0], s[-1], n, cause,
                   "%.1f bytes" % ((s[-1] - s[0]) / n) if n else "–")
                for name, s, (cause, n) in zip(FILES, sizes, causes)]
    return summary, all(ok for _, _, ok in checks) and len(settles) > 0


def plot(out):
    script = """
set terminal pngcairo size 1400,1000 font ",10"
set output '%(out)s/soak.png'
set multiplot layout 2,2 title "Korimbo: an evening with every extra on (soak.py)"
set xlabel "minute"
set key top left
set title "resident memory and the heap"
set ylabel "MB"
set key right top at graph 0.98, graph 0.75
plot '%(out)s/soak.dat' using 1:2 with linespoints title "RSS", '' using 1:14 with linespoints title "heap in use", '' using 1:15 with linespoints title "heap free, kept by malloc"
set key default
set key top left
set title "descriptors and threads"
set ylabel "count"
plot '%(out)s/soak.dat' using 1:3 with linespoints title "open fds", '' using 1:4 with linespoints title "threads"
set title "spin length (median of the minute) and tick lateness p99"
set ylabel "spin ms"
set y2label "lateness ms"
set y2tics
plot '%(out)s/soak.dat' using 1:5 with linespoints title "spin", '' using 1:6 axes x1y2 with linespoints title "lateness p99"
unset y2tics
unset y2label
set title "settle to receipt p99, and the files (kB)"
set ylabel "ms / kB"
plot '%(out)s/soak.dat' using 1:7 with linespoints title "phones p99 ms", '' using 1:8 with linespoints title "broker p99 ms", '' using 1:($9/1024) with lines title "game.txt kB", '' using 1:($10/1024) with lines title "cards-dealt.txt kB", '' using 1:($11/1024) with lines title "record.csv kB", '' using 1:($12/1024) with lines title "korimbo.ini kB"
unset multiplot
""" % {"out": out}
    subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    bench = os.path.abspath(sys.argv[1])
    minutes = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    out = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(bench, "soak"))
    os.makedirs(out, exist_ok=True)
    status, crowd_text = run(bench, minutes, out)
    return report(out, status, crowd_text)


if __name__ == "__main__":
    sys.exit(main())
