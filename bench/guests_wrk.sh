#!/usr/bin/env bash
# The guests' page from one address with 10 connections kept open (wrk -c10), from the guests'
# server and from nginx serving the same bytes with keep-alive, in turns in the same run. nginx
# is the anchor; the target is ≥ 0.9 × its page loads a second. Only 127.0.0.1 is used.
set -uo pipefail
serve=${1:?usage: guests_wrk.sh path/to/guests_serve}
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "guests_wrk: $tool is missing (scripts/deps.sh bench)"; exit 1; }
done
code=k7qfmnxp
rounds=5
seconds=6
work=$(mktemp -d "${TMPDIR:-/tmp}/korimbo-wrk.XXXXXX")
server=""
web=""
finish() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  [ -n "$web" ] && kill "$web" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

"$serve" "$code" >"$work/port" 2>"$work/serve.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || { echo "guests_wrk: the guests' server did not start"; exit 1; }
mkdir -p "$work/root/$code"
curl -s --max-time 5 -o "$work/root/$code/index.html" "http://127.0.0.1:$port/$code/" ||
  { echo "guests_wrk: the page did not load"; exit 1; }
bytes=$(wc -c <"$work/root/$code/index.html")

web_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 15s;
  keepalive_requests 1000000;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  server {
    listen 127.0.0.1:$web_port;
    root $work/root;
    default_type "text/html; charset=utf-8";
    add_header Cache-Control no-store;
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" 2>"$work/nginx.log" &
web=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$web_port/$code/" && break; sleep 0.1; done

# Page loads a second of one wrk run against a URL.
rate() {
  wrk -t2 -c10 -d"${seconds}s" "$1" 2>&1 | awk '/^Requests\/sec:/ { print $2 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours=()
theirs=()
for _ in $(seq "$rounds"); do
  theirs+=("$(rate "http://127.0.0.1:$web_port/$code/")")
  ours+=("$(rate "http://127.0.0.1:$port/$code/")")
done
anchor=$(printf '%s\n' "${theirs[@]}" | median)
mine=$(printf '%s\n' "${ours[@]}" | median)
ratio=$(awk -v a="$mine" -v b="$anchor" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
met=$(awk -v r="$ratio" 'BEGIN { print (r >= 0.9 ? "yes" : "NO") }')
echo "| guests' page from one address, wrk -c10, keep-alive | page | nginx, one worker (anchor) | guests' server | ratio | runs | met (≥ 0.9) |"
echo "|---|---|---|---|---|---|---|"
printf '| %d rounds of %d s, in turns | %d bytes | %.0f /s | %.0f /s | %s | nginx %s; ours %s | %s |\n' \
  "$rounds" "$seconds" "$bytes" "$anchor" "$mine" "$ratio" "${theirs[*]}" "${ours[*]}" "$met"
[ "$met" = yes ]
