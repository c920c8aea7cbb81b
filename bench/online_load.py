#!/usr/bin/python3
"""A crowd of guests on one local mosquitto while Korimbo publishes the game to it.

    bench/online_load.py PROBE [SUBSCRIBERS]

Starts mosquitto on the loopback with the README's users and ACL, connects SUBSCRIBERS (5000)
read-only subscribers to the event's numbers in worker processes, runs PROBE (online_probe:
the real game on the real clock, publishing), then has one mosquitto_pub send the same kind of
message to the same subscribers, one a second. Every subscriber notes when it received each
message; a settle is timed from the moment the game settled (the probe prints it), a message of
mosquitto_pub from the moment its line was handed to it. Prints one table; exits 1 when a target
is missed. Everything runs on 127.0.0.1, bounded in time, and stops by itself.
"""
import json
import multiprocessing
import os
import resource
import selectors
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import paho.mqtt.client as mqtt

CODE = "3479acdefg"
TOPIC = "korimbo/" + CODE
SPINS = 30
ANCHORS = 30
WORKERS = 10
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


def subscribers(port, password, first, count, ready, results, stop):
    """count subscribers in one process: each keeps (game, at) → when it received the number."""
    heard = [dict() for _ in range(count)]
    subscribed = [0]
    selector = selectors.DefaultSelector()
    clients = []

    def on_message(client, index, message):
        when = time.monotonic() * 1000
        try:
            value = json.loads(message.payload)
        except ValueError:
            return
        heard[index].setdefault((value.get("game"), value.get("at")), when)

    def on_subscribe(*_):
        subscribed[0] += 1

    for i in range(count):
        client = mqtt.Client(client_id="guest-%d" % (first + i), clean_session=True, userdata=i)
        client.username_pw_set("guest", password)
        client.on_message = on_message
        client.on_subscribe = on_subscribe
        client.connect("127.0.0.1", port, keepalive=300)
        client.subscribe(TOPIC + "/n/+", qos=0)
        selector.register(client.socket(), selectors.EVENT_READ, client)
        clients.append(client)
    deadline = time.monotonic() + LIMIT_S
    told = False
    while not stop.is_set() and time.monotonic() < deadline:
        for key, _ in selector.select(timeout=0.2):
            key.data.loop_read()
        for client in clients:
            if client.want_write():
                client.loop_write()
        if not told and subscribed[0] == count:
            ready.put(first)
            told = True
    results.put([{"%s|%s" % k: v for k, v in h.items()} for h in heard])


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
    probe = os.path.abspath(sys.argv[1])
    crowd = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    folder = tempfile.mkdtemp(prefix="korimbo-load.")
    os.chmod(folder, 0o755)
    port = free_port()
    broker = start_broker(folder, port, root)
    ready, results, stop = multiprocessing.Queue(), multiprocessing.Queue(), multiprocessing.Event()
    share = crowd // WORKERS
    workers = [multiprocessing.Process(target=subscribers,
                                       args=(port, "load-guest", w * share, share, ready, results, stop))
               for w in range(WORKERS)]
    try:
        for worker in workers:
            worker.start()
        for _ in workers:
            ready.get(timeout=120)
        settles, table, probe_status = run_probe(probe, port)
        sent = run_anchor(port)
        time.sleep(2)
        stop.set()
        heard = [h for _ in workers for h in results.get(timeout=120)]
    finally:
        stop.set()
        for worker in workers:
            worker.join(30)
        broker.terminate()
        broker.wait(10)
        shutil.rmtree(folder, ignore_errors=True)

    # The game's messages carry the game's id; every other id is the anchor's.
    korimbo, anchor, missed_k, missed_a = [], [], 0, 0
    for h in heard:
        by_at = {}
        for key, when in h.items():
            game, at = key.split("|")
            by_at.setdefault(game == "anchor", {})[int(at)] = when
        for position, at in settles.items():
            got = by_at.get(False, {}).get(position)
            if got is None:
                missed_k += 1
            else:
                korimbo.append(got - at)
        for position, at in sent.items():
            got = by_at.get(True, {}).get(position)
            if got is None:
                missed_a += 1
            else:
                anchor.append(got - at)
    p99_k, p99_a = percentile(korimbo, 0.99), percentile(anchor, 0.99)
    met = (probe_status == 0 and missed_k == 0 and len(settles) == SPINS and p99_k <= 250
           and p99_k <= 1.5 * p99_a)
    print("%d subscribers on one mosquitto (loopback), %d settles, %d messages of mosquitto_pub\n"
          % (len(heard), len(settles), len(sent)))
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
