#!/usr/bin/env bash
# The printing tests print to a real queue: starts the CUPS scheduler when it is not running and adds
# the PDF printer queue "VelminoTestPDF" (the cups-pdf driver) when it is missing. Safe to run again;
# fails with a message when the scheduler cannot be started or the queue cannot be added.
set -euo pipefail
queue=VelminoTestPDF
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
  "${sudo_cmd[@]}" mkdir -p /run/cups
  "${sudo_cmd[@]}" cupsd
  for _ in $(seq 100); do running && break; sleep 0.1; done
fi
if ! running; then
  echo "start-test-printer: the CUPS scheduler (cupsd) cannot be started; the printing tests need it" >&2
  exit 1
fi
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -f "$ppd" ] || { echo "start-test-printer: $ppd is missing (package printer-driver-cups-pdf)" >&2; exit 1; }
  "${sudo_cmd[@]}" lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null
  "${sudo_cmd[@]}" cupsenable "$queue"
  "${sudo_cmd[@]}" cupsaccept "$queue"
fi
