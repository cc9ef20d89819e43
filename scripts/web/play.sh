#!/usr/bin/env bash
# ./play --web: installs what is missing, builds the web build (libraries
# once, into the cache) and serves it until stopped, printing its address.
#   --lan      listen on every address, for a phone on the same network
#   --port N   the port (default 8080; 0: any free one)
set -euo pipefail
cd "$(dirname "$0")/../.."
host=127.0.0.1 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) host=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "play --web: unknown option '$1' (--lan, --port N)" >&2; exit 2 ;;
  esac
  shift
done
scripts/web/setup.sh >&2
exec node scripts/web/serve.mjs --dir "${QUELLIX_WEB_BUILD_DIR:-build-web}/web" --host "$host" --port "$port"
