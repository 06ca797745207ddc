#!/usr/bin/env bash
# install-deps run by a user who is not root, on a machine without sudo and
# with packages missing: it says what to do and fails, without calling sudo.
set -u
script="$1"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg"   # every package is missing
printf '#!/bin/sh\necho 1000\n' >"$stubs/id"  # not root
chmod +x "$stubs/dpkg" "$stubs/id"
out=$(PATH="$stubs" /bin/bash "$script" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
case "$out" in
  *"command not found"*) echo "a missing command was run"; exit 1 ;;
esac
case "$out" in
  *"install sudo"*"apt-get install"*"libgtest-dev"*) exit 0 ;;
  *) echo "the message does not say what to do"; exit 1 ;;
esac
