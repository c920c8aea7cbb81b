#!/usr/bin/python3
"""A crowd of guests on one local mosquitto while Korimbo publishes the game to it.

    bench/online_load.py BENCH-FOLDER [SUBSCRIBERS]

Starts mosquitto on the loopback with the README's users and ACL, connects SUBSCRIBERS (5000)
read-only subscribers to the event's numbers (online_crowd), runs online_probe (
the real game on the real clock, publishing), then has one mosquitto_pub send the same kind of
message to the same subscribers, one a second. Every subscriber notes when it received each
message; a settle is timed from the moment the game settled (the probe prints it), a message of
mosquitto_pub from the moment its line was handed to it. Prints one table; exits 1 when a target
is missed. Everything runs on 127.0.0.1, bounded in time, and stops by itself.
"""
import json
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

CODE = "3479acdefg"
TOPIC = "korimbo/" + CODE
SPINS = 30
ANCHORS = 30
LIMIT_S = 420


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def percentile(values, share):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(share * len(values)))]


def start_broker(folder, port, root):
    config = os.path.join(folder, "mosquitto.conf")
    with open(os.path.join(root, "online/mosquitto/korimbo.conf")) as readme, open(config, "w") as out:
        for line in readme:
            if line.startswith(("certfile", "keyfile", "persistence_location", "listener 8081",
                                "protocol websockets")):
                continue
            line = line.replace("/etc/mosquitto/korimbo.passwd", folder + "/passwd")
            line = line.replace("/etc/mosquitto/korimbo.acl", folder + "/acl")
            line = line.replace("persistence true", "persistence false")
            line = line.replace("listener 8883", "listener %d 127.0.0.1" % port)
            out.write(line)
        out.write("user %s\nmax_queued_messages 100000\n" % os.environ.get("USER", "root"))
    shutil.copy(os.path.join(root, "online/mosquitto/korimbo.acl"), folder + "/acl")
    subprocess.run(["mosquitto_passwd", "-c", "-b", folder + "/passwd", "korimbo", "load-publisher"],
                   check=True)
    subprocess.run(["mosquitto_passwd", "-b", folder + "/passwd", "guest", "load-guest"], check=True)
    broker = subprocess.Popen(["mosquitto", "-c", config], stderr=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return broker
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("mosquitto did not start")


def run_probe(probe, port):
    done = subprocess.run(
        ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "env", "QT_QPA_PLATFORM=xcb",
         "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent", probe, "--broker",
         "mqtt://127.0.0.1:%d" % port, "--user", "korimbo", "--spins", str(SPINS)],
        input="load-publisher\n", capture_output=True, text=True, timeout=300)
    settles = {}
    for line in done.stdout.splitlines():
        if line.startswith("settle "):
            _, position, _, at = line.split()
            settles[int(position)] = float(at)
    table = [line for line in done.stdout.splitlines() if line.startswith("|")]
    return settles, table, done.returncode


def run_anchor(port):
    """One mosquitto_pub, one connection, a line a second: when each line was handed over."""
    sender = subprocess.Popen(
        ["mosquitto_pub", "-h", "127.0.0.1", "-p", str(port), "-u", "korimbo", "-P",
         "load-publisher", "-t", TOPIC + "/n/0", "-r", "-l"], stdin=subprocess.PIPE, text=True)
    sent = {}
    time.sleep(1)
    for at in range(1, ANCHORS + 1):
        line = json.dumps({"at": at, "colour": "#3a7d44", "game": "anchor"}, separators=(",", ":"))
        sent[at] = time.monotonic() * 1000
        sender.stdin.write(line + "\n")
        sender.stdin.flush()
        time.sleep(1)
    sender.stdin.close()
    sender.wait(10)
    return sent


def main():
    bench = os.path.abspath(sys.argv[1])
    crowd = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    folder = tempfile.mkdtemp(prefix="korimbo-load.")
    os.chmod(folder, 0o755)
    port = free_port()
    broker = start_broker(folder, port, root)
    guests = subprocess.Popen(
        [os.path.join(bench, "online_crowd"), str(port), "guest", TOPIC + "/n/+", str(crowd),
         str(LIMIT_S)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        guests.stdin.write("load-guest\n")
        guests.stdin.flush()
        if guests.stdout.readline().strip() != "ready":
            raise RuntimeError("the crowd did not subscribe")
        settles, table, probe_status = run_probe(os.path.join(bench, "online_probe"), port)
        sent = run_anchor(port)
        time.sleep(2)
        heard_lines, _ = guests.communicate("", timeout=120)
    finally:
        if guests.poll() is None:
            guests.kill()
        broker.terminate()
        broker.wait(10)
        shutil.rmtree(folder, ignore_errors=True)

    # The game's messages carry the game's id, mosquitto_pub's the id "anchor".
    heard = {}
    for line in heard_lines.splitlines():
        _, client, game, at, when = line.split()
        heard.setdefault(int(client), {})[(game == "anchor", int(at))] = float(when)
    korimbo, anchor, missed_k, missed_a = [], [], 0, 0
    for client in range(crowd):
        got = heard.get(client, {})
        for position, at in settles.items():
            if (False, position) in got:
                korimbo.append(got[(False, position)] - at)
            else:
                missed_k += 1
        for position, at in sent.items():
            if (True, position) in got:
                anchor.append(got[(True, position)] - at)
            else:
                missed_a += 1
    p99_k, p99_a = percentile(korimbo, 0.99), percentile(anchor, 0.99)
    met = (probe_status == 0 and missed_k == 0 and len(settles) == SPINS and p99_k <= 250
           and p99_k <= 1.5 * p99_a)
    print("%d subscribers on one mosquitto (loopback), %d settles, %d messages of mosquitto_pub\n"
          % (crowd, len(settles), len(sent)))
    print("| publisher | receipts | missed | p50 | p90 | p99 | max |\n|---|---|---|---|---|---|---|")
    for name, took, missed in (("Korimbo, settle → receipt", korimbo, missed_k),
                               ("mosquitto_pub, line → receipt", anchor, missed_a)):
        print("| %s | %d | %d | %.1f ms | %.1f ms | %.1f ms | %.1f ms |"
              % (name, len(took), missed, percentile(took, 0.5), percentile(took, 0.9),
                 percentile(took, 0.99), percentile(took, 1.0)))
    print("\nKorimbo's p99 is %.2f × mosquitto_pub's" % (p99_k / p99_a))
    print("targets: every subscriber receives every settle, p99 ≤ 250 ms and ≤ 1.5 × "
          "mosquitto_pub's p99: %s\n" % ("met" if met else "MISSED"))
    print("the game meanwhile (online_probe):")
    print("\n".join(table))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
