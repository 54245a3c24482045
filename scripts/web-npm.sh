#!/usr/bin/env bash
# Installs the page's npm packages (the synthesizer it ships, the test driver) from web/'s lock
# file, and Chromium from Debian for the page's tests. Nothing downloads a browser of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null || ! command -v npm >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends chromium npm
fi
# npm ci starts from scratch each time: skip it while the installed tree matches the lock file.
if ! cmp -s web/package-lock.json web/node_modules/.corvan-lock 2>/dev/null; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json web/node_modules/.corvan-lock
fi
